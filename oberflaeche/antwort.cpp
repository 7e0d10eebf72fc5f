/*
 * Writers of answers and readers of requests for the JSON endpoints. Answers, error answers and
 * messages all go out through antworten with status 200, so an error is told apart only by its
 * "fehler" key.
 */
#include "oberflaeche/antwort.h"

#include <httplib.h>

#include <charconv>

namespace oberflaeche {

void antworten(Antwort& antwort, const basis::json::Karte& wert) {
  antwort.status = 200;
  antwort.set_content(basis::json::Schreiben(wert) + "\n", "application/json; charset=utf-8");
}

void fehlerAntworten(Antwort& antwort, std::string_view satz) {
  antworten(antwort, basis::json::Karte{{"fehler", satz}});
}

void meldungAntworten(Antwort& antwort, std::string_view satz) {
  antworten(antwort, basis::json::Karte{{"meldung", satz}});
}

const std::string& koerper(const Anfrage& anfrage) {
  return anfrage.body;
}

// Examples: "+3" gives 3 and "-2" gives -2, while "12x", "+", "" and a number too large for int
// all give 0.
int installationsParameter(const Anfrage& anfrage) {
  std::string text = anfrage.get_param_value("installation");
  std::string_view ziffern = text;
  if (ziffern.starts_with('+')) ziffern.remove_prefix(1);
  int nummer = 0;
  auto [ende, fehler] = std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), nummer);
  if (text.empty() || fehler != std::errc() || ende != ziffern.data() + ziffern.size()) return 0;
  return nummer;
}

}  // namespace oberflaeche
