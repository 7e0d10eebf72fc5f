// The members of a JSON object as text, for answers whose payload travels on unread.
#include <optional>

#include "basis/json.h"
#include "basis/json_intern.h"

namespace basis::json {

namespace {

// Follows the parser's events without keeping anything; only the first error is noted.
struct Pruefer {
  std::string meldung;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Wert::number_integer_t) { return true; }
  bool number_unsigned(Wert::number_unsigned_t) { return true; }
  bool number_float(Wert::number_float_t, const Wert::string_t&) { return true; }
  bool string(Wert::string_t&) { return true; }
  bool binary(Wert::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(Wert::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& fehler) {
    meldung = MeldungKuerzen(fehler.what());
    return false;
  }
};

std::optional<std::string> pruefen(std::string_view text) {
  Pruefer pruefer;
  // strict = false: only the first value counts, whatever follows it.
  if (Wert::sax_parse(text, &pruefer, nlohmann::detail::input_format_t::json, false)) {
    return std::nullopt;
  }
  return pruefer.meldung;
}

bool leer(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t leerUeberspringen(std::string_view text, std::size_t pos) {
  while (pos < text.size() && leer(text[pos])) ++pos;
  return pos;
}

// The end of the string that begins with the quote at `pos`.
std::size_t textEnde(std::string_view text, std::size_t pos) {
  for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
    if (text[pos] == '\\') ++pos;
  }
  return std::min(pos + 1, text.size());
}

// The end of the value that begins at `pos`; the text is known to be valid JSON.
std::size_t wertEnde(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return pos;
  if (text[pos] == '"') return textEnde(text, pos);
  if (text[pos] != '{' && text[pos] != '[') {
    while (pos < text.size() && !leer(text[pos]) && text[pos] != ',' && text[pos] != '}' &&
           text[pos] != ']') {
      ++pos;
    }
    return pos;
  }
  std::size_t tiefe = 0;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '"') {
      pos = textEnde(text, pos);
      continue;
    }
    if (c == '{' || c == '[') ++tiefe;
    if ((c == '}' || c == ']') && --tiefe == 0) return pos + 1;
    ++pos;
  }
  return pos;
}

const char* artName(char erstes) {
  switch (erstes) {
    case '[':
      return "array";
    case '"':
      return "string";
    case 't':
    case 'f':
      return "boolean";
    case 'n':
      return "null";
    default:
      return "number";
  }
}

}  // namespace

Ergebnis<std::vector<Mitglied>> Mitglieder(std::string_view text) {
  if (auto meldung = pruefen(text)) {
    // Bad UTF-8 and lone surrogates are read leniently; they only ever stand inside strings,
    // so the healed text has the same structure.
    if (!MussHeilen(text)) return Fehlschlag(*meldung);
    if (auto nochmal = pruefen(Lesbar(text))) return Fehlschlag(*nochmal);
  }
  std::size_t pos = leerUeberspringen(text, 0);
  if (text[pos] != '{') {
    return Fehlschlag(std::string("kein JSON-Objekt, sondern ") + artName(text[pos]));
  }
  std::vector<Mitglied> mitglieder;
  pos = leerUeberspringen(text, pos + 1);
  while (pos < text.size() && text[pos] == '"') {
    std::size_t ende = textEnde(text, pos);
    auto schluessel = Lesen(text.substr(pos, ende - pos));
    if (!schluessel || !schluessel->is_string()) return Fehlschlag("unlesbarer Schlüssel");
    pos = leerUeberspringen(text, leerUeberspringen(text, ende) + 1);  // past the colon
    ende = wertEnde(text, pos);
    mitglieder.push_back({schluessel->get<std::string>(), text.substr(pos, ende - pos)});
    pos = leerUeberspringen(text, ende);
    if (pos < text.size() && text[pos] == ',') pos = leerUeberspringen(text, pos + 1);
  }
  return mitglieder;
}

}  // namespace basis::json
