// The conventions every request to the guild site follows: address, headers, answer caps, and
// the ways of judging an answer that the calls share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "basis/json.h"
#include "quelle/server.h"

namespace quelle {

inline constexpr std::size_t MiB = std::size_t(1) << 20;

// A request of the guild site. The address is `adresse` followed by `pfad` as plain text, so
// a base address ending in "/" gives a doubled slash, as the site expects of it.
Anfrage gildenAnfrage(std::string methode, std::string adresse, std::string_view pfad,
                      std::optional<std::string_view> schluessel, std::size_t grenze);

// A request that could not be built comes back unchanged, one that failed on the way as
// `satz` + its reason.
basis::Fehler ausfallFehler(const Ausfall& ausfall, std::string_view satz);
inline constexpr std::string_view NichtErreichbar = "die Seite war nicht erreichbar: ";
inline constexpr std::string_view NichtLesbar = "die Antwort war nicht lesbar: ";
basis::Fehler antworteteMit(int status);

// Reads an answer whose member `rohName` is a payload that travels on unread: that member is
// kept as raw text in `roh`, and only the record's small members are decoded, so a large or
// deeply nested payload never grows into a tree in memory.
template <class T>
basis::Ergebnis<T> lesenMitRoh(std::string_view text, std::string_view rohName,
                               std::string T::*roh) {
  auto mitglieder = basis::json::Mitglieder(text);
  if (!mitglieder) return std::unexpected(mitglieder.error());
  std::string gerippe = "{";
  std::string rohText;
  for (const auto& m : *mitglieder) {
    if (basis::json::PasstZuFeld(m.schluessel, rohName)) {
      rohText = m.roh;  // a later duplicate wins
      continue;
    }
    if (gerippe.size() > 1) gerippe += ',';
    gerippe += basis::json::Schreiben(basis::json::Wert(m.schluessel)) + ':';
    // A container stands in as an empty one of its kind: enough for the type check of the
    // record's scalar fields, and nothing to build.
    if (m.roh.front() == '[') {
      gerippe += "[]";
    } else if (m.roh.front() == '{') {
      gerippe += "{}";
    } else {
      gerippe += m.roh;
    }
  }
  gerippe += '}';
  auto ergebnis = basis::json::LesenAls<T>(gerippe);
  if (ergebnis) (*ergebnis).*roh = std::move(rohText);
  return ergebnis;
}

// A GET with the key whose answer is decoded whatever the status; then 200 hands the record
// back, any other status fails with the site's own "fehler" text or with the status.
template <class T>
basis::Ergebnis<T> holen(const Client& client, const basis::Frist& frist, std::string_view pfad,
                         std::string_view schluessel, std::size_t grenze, std::string_view rohName,
                         std::string T::*roh) {
  auto antwort =
      client.http.Senden(frist, gildenAnfrage("GET", client.Adresse, pfad, schluessel, grenze));
  if (!antwort) return std::unexpected(ausfallFehler(antwort.error(), NichtErreichbar));
  if (antwort->abbruch) return basis::Fehlschlag(NichtLesbar, *antwort->abbruch);
  auto gelesen = lesenMitRoh<T>(antwort->koerper, rohName, roh);
  if (!gelesen) return basis::Fehlschlag(NichtLesbar, gelesen.error());
  if (antwort->status == 200) return gelesen;
  if (!gelesen->Fehler.empty()) return basis::Fehlschlag(gelesen->Fehler);
  return std::unexpected(antworteteMit(antwort->status));
}

// A POST of `koerper` whose answer is decoded whatever the status; the site's "fehler" text
// is the error, anything else a success.
template <class T>
basis::Ergebnis<T> senden(const Client& client, const basis::Frist& frist, std::string_view pfad,
                          std::optional<std::string_view> schluessel,
                          const basis::json::Wert& koerper) {
  auto anfrage = gildenAnfrage("POST", client.Adresse, pfad, schluessel, MiB);
  anfrage.koerper = basis::json::Schreiben(koerper);
  auto antwort = client.http.Senden(frist, anfrage);
  if (!antwort) return std::unexpected(ausfallFehler(antwort.error(), NichtErreichbar));
  if (antwort->abbruch) return basis::Fehlschlag(NichtLesbar, *antwort->abbruch);
  auto gelesen = basis::json::LesenAls<T>(antwort->koerper);
  if (!gelesen) return basis::Fehlschlag(NichtLesbar, gelesen.error());
  if (!gelesen->Fehler.empty()) return basis::Fehlschlag(gelesen->Fehler);
  return gelesen;
}

}  // namespace quelle
