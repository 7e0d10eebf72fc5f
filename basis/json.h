// JSON as the local endpoints and the guild site speak it.
//
// Reading is lenient: only the first value is read, unknown keys are ignored, keys match field
// names without regard to case, null leaves a field as it is, bytes that are not UTF-8 become
// U+FFFD. It is strict about types: a value of the wrong type (1.5 or 1e2 for an integer) makes
// the whole text unreadable.
//
// Writing puts map keys in byte order and records in field order, escapes "<" ">" "&" U+2028
// U+2029 and writes invalid UTF-8 as \ufffd.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basis/fehler.h"
#include "basis/zeit.h"

namespace basis::json {

// A decoded value whose objects keep the order of the text.
using Wert = nlohmann::ordered_json;
// A value built for an answer: object keys come out sorted.
using Karte = nlohmann::json;

// Reads the first JSON value of `text`; an empty text or a syntax error is an error.
Ergebnis<Wert> Lesen(std::string_view text);

// The members of one JSON object, read into the fields of a record.
class Felder {
 public:
  explicit Felder(const Wert& objekt) : objekt_(objekt) {}

  // Applies every member whose key matches `name` (an exact match or one that differs only in
  // case), in the order of the text, so a later duplicate wins. False on a wrong type.
  template <class T>
  bool Feld(std::string_view name, T& ziel) const;

  // The first problem met, for the error text.
  const std::string& Problem() const { return problem_; }

 private:
  const Wert& objekt_;
  mutable std::string problem_;
  bool melden(std::string_view name, const Wert& gefunden) const;
};

// True when `schluessel` names the field `name` the way a case-insensitive JSON reader sees it.
bool PasstZuFeld(std::string_view schluessel, std::string_view name);

// Conversions of one value; false when the type does not fit.
bool Umwandeln(const Wert& w, std::string& ziel);
bool Umwandeln(const Wert& w, bool& ziel);
bool Umwandeln(const Wert& w, std::optional<bool>& ziel);
bool Umwandeln(const Wert& w, std::int64_t& ziel);
bool Umwandeln(const Wert& w, int& ziel);
bool Umwandeln(const Wert& w, double& ziel);
bool Umwandeln(const Wert& w, Wert& ziel);       // raw member, kept as it is
bool Umwandeln(const Wert& w, Zeitpunkt& ziel);  // an RFC 3339 text
template <class T>
bool Umwandeln(const Wert& w, std::vector<T>& ziel);
template <class T>
bool Umwandeln(const Wert& w, std::optional<T>& ziel);
// Records: any type with a function `bool JsonLesen(const basis::json::Felder&, T&)` found by
// argument-dependent lookup.
template <class T>
requires requires(const Felder& f, T& t) {
  JsonLesen(f, t);
}
bool Umwandeln(const Wert& w, T& ziel);

template <class T>
bool Umwandeln(const Wert& w, std::vector<T>& ziel) {
  if (!w.is_array()) return false;
  std::vector<T> liste;
  liste.reserve(w.size());
  for (const auto& element : w) {
    T wert{};
    if (!element.is_null() && !Umwandeln(element, wert)) return false;
    liste.push_back(std::move(wert));
  }
  ziel = std::move(liste);
  return true;
}

template <class T>
bool Umwandeln(const Wert& w, std::optional<T>& ziel) {
  T wert = ziel.value_or(T{});
  if (!Umwandeln(w, wert)) return false;
  ziel = std::move(wert);
  return true;
}

template <class T>
requires requires(const Felder& f, T& t) {
  JsonLesen(f, t);
}
bool Umwandeln(const Wert& w, T& ziel) {
  if (!w.is_object()) return false;
  Felder felder(w);
  return JsonLesen(felder, ziel);
}

template <class T>
bool Felder::Feld(std::string_view name, T& ziel) const {
  for (const auto& [schluessel, wert] : objekt_.items()) {
    if (wert.is_null() || !PasstZuFeld(schluessel, name)) continue;
    if (!Umwandeln(wert, ziel)) return melden(name, wert);
  }
  return true;
}

// Reads a whole text into a record: the first value must be a JSON object of the record.
template <class T>
Ergebnis<T> LesenAls(std::string_view text) {
  auto wert = Lesen(text);
  if (!wert) return std::unexpected(wert.error());
  if (!wert->is_object()) {
    return Fehlschlag(std::string("kein JSON-Objekt, sondern ") + wert->type_name());
  }
  T ziel{};
  Felder felder(*wert);
  if (!JsonLesen(felder, ziel)) return Fehlschlag(felder.Problem());
  return ziel;
}

// One member of a JSON object: its key, decoded, and its value as it stands in the text.
struct Mitglied {
  std::string schluessel;
  std::string_view roh;
};

// The members of the object that is the first JSON value of `text`, in the order of the text,
// each value exactly as written there (the four letters null included). The whole first value
// is checked as Lesen checks it, but no tree is built, so a large text costs little more memory
// than itself. The views point into `text`.
Ergebnis<std::vector<Mitglied>> Mitglieder(std::string_view text);

// One JSON text without line breaks, or with `einrueckung` blanks per level (no final line feed
// either way).
std::string Schreiben(const Wert& wert, int einrueckung = 0);
std::string Schreiben(const Karte& wert, int einrueckung = 0);

// Replaces every byte that is not part of valid UTF-8 with U+FFFD.
std::string Utf8Heilen(std::string_view text);

}  // namespace basis::json
