// What every JSON endpoint shares: the one writer of answers, and reading the request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "basis/json.h"
#include "oberflaeche/app.h"

namespace oberflaeche {

// Writes `wert` as one JSON text and a line feed, status 200.
void antworten(Antwort& antwort, const basis::json::Karte& wert);
void fehlerAntworten(Antwort& antwort, std::string_view satz);
void meldungAntworten(Antwort& antwort, std::string_view satz);

// The raw request body (kept out of the header so that httplib stays in server.cpp).
const std::string& koerper(const Anfrage& anfrage);
// The query parameter `installation` as a decimal integer; missing or unreadable gives 0.
int installationsParameter(const Anfrage& anfrage);

// The body as the endpoint's request record, or nothing after answering
// "Die Anfrage war nicht lesbar.".
template <class T>
std::optional<T> anfrageLesen(const Anfrage& anfrage, Antwort& antwort) {
  auto gelesen = basis::json::LesenAls<T>(koerper(anfrage));
  if (!gelesen) {
    fehlerAntworten(antwort, "Die Anfrage war nicht lesbar.");
    return std::nullopt;
  }
  return std::move(*gelesen);
}

}  // namespace oberflaeche
