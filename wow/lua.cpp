/*
 * Writes JSON values as Lua constructor text. Scalars are written inline, null and non-finite
 * numbers become nil, objects become tables with their keys in sorted order, and arrays become
 * lists. schreibeWert walks the value with an explicit stack of Rahmen frames. beginnen either
 * writes a value whole or opens a container and hands back its frame. Entries are indented by
 * tiefe+3 units of four spaces and closing braces by tiefe+2. Every entry, the last one included,
 * is followed by ",\n".
 */
#include "wow/lua.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "basis/utf8.h"

namespace wow {

namespace {

using basis::json::Wert;

// A negative count writes nothing instead of wrapping to a huge size.
void einruecken(std::string& puffer, int einheiten) {
  puffer.append(std::size_t(std::max(einheiten, 0)) * 4, ' ');
}

bool reserviert(std::string_view wort) {
  static constexpr std::string_view woerter[] = {
      "and", "break",    "do",     "else", "elseif", "end",   "false",
      "for", "function", "if",     "in",   "local",  "nil",   "not",
      "or",  "repeat",   "return", "then", "true",   "until", "while"};
  return std::find(std::begin(woerter), std::end(woerter), wort) != std::end(woerter);
}

bool buchstabe(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Lua's ASCII identifier rule: "end" or "2x" must be written as ["end"] or ["2x"], while "a_1"
// stays bare.
bool nackterSchluessel(std::string_view s) {
  if (s.empty() || !buchstabe(s[0]) || reserviert(s)) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return buchstabe(c) || (c >= '0' && c <= '9'); });
}

void textAnhaengen(std::string& puffer, std::string_view text) {
  puffer += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain printable ASCII goes over in one piece.
    std::size_t lauf = i;
    while (lauf < text.size()) {
      auto c = static_cast<unsigned char>(text[lauf]);
      // Stops at control bytes, DEL, any non-ASCII byte, the quote and the backslash, because each
      // of these needs the slower path below.
      if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') break;
      ++lauf;
    }
    puffer.append(text.data() + i, lauf - i);
    i = lauf;
    if (i == text.size()) break;
    // Decodes one code point at i. Its length says how many input bytes the switch consumes.
    auto [zeichen, laenge] = basis::utf8::Lesen(text.substr(i));
    switch (zeichen) {
      case '\t':
        puffer += "\\t";
        break;
      case '\n':
        puffer += "\\n";
        break;
      case '\r':
        puffer += "\\r";
        break;
      case '"':
        puffer += "\\\"";
        break;
      case '\\':
        puffer += "\\\\";
        break;
      case basis::utf8::Ungueltig:
        puffer += "\xEF\xBF\xBD";
        break;
      default:
        // Three decimal digits are always written, so a digit that follows in the text cannot join
        // the escape. For example, 0x01 becomes \001 and DEL becomes \127.
        if (zeichen < 0x20 || zeichen == 0x7F) {
          char ziffern[5] = {'\\', char('0' + zeichen / 100), char('0' + zeichen / 10 % 10),
                             char('0' + zeichen % 10), 0};
          puffer.append(ziffern, 4);
        } else {
          puffer.append(text.data() + i, laenge);
        }
    }
    i += laenge;
  }
  puffer += '"';
}

void schluesselAnhaengen(std::string& puffer, std::string_view schluessel) {
  if (nackterSchluessel(schluessel)) {
    puffer += schluessel;
    return;
  }
  puffer += '[';
  textAnhaengen(puffer, schluessel);
  puffer += ']';
}

void zahlAnhaengen(std::string& puffer, double zahl) {
  // Integral values in [-2^63, 2^63) print exactly through int64, so 3.0 gives "3". 1e20 falls
  // outside this range and takes the exponent path as "1e+20".
  constexpr double grenze = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(zahl)) {
    puffer += "nil";  // JSON has no such numbers
    return;
  }
  char text[40];
  if (zahl == std::trunc(zahl) && zahl >= -grenze && zahl < grenze) {
    auto ende = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(zahl)).ptr;
    puffer.append(text, ende);
    return;
  }
  // The shortest digits that read back as the same double, in exponent form "d.ddde±XX".
  auto ende = std::to_chars(text, text + sizeof text, zahl, std::chars_format::scientific).ptr;
  std::string_view form(text, std::size_t(ende - text));
  auto e = form.find('e');
  int exponent = 0;
  // Skips a '+' because from_chars does not accept one. For "1.5e-04", this reads -4.
  std::from_chars(form.data() + e + (form[e + 1] == '+' ? 2 : 1), ende, exponent);
  // Exponents from -4 to 5 are written positionally. "1.5e-04" becomes 0.00015, and "1.235e+02"
  // becomes 123.5 (three integer digits, then "5").
  if (exponent < -4 || exponent > 5) {
    puffer += form;
    return;
  }
  std::string_view mantisse = form.substr(0, e);
  if (mantisse[0] == '-') {
    puffer += '-';
    mantisse.remove_prefix(1);
  }
  std::string ziffern;
  for (char c : mantisse) {
    if (c != '.') ziffern += c;
  }
  if (exponent < 0) {
    puffer += "0.";
    puffer.append(std::size_t(-exponent - 1), '0');
    puffer += ziffern;
    return;
  }
  auto ganz = std::size_t(exponent) + 1;
  if (ziffern.size() < ganz) ziffern.append(ganz - ziffern.size(), '0');
  puffer.append(ziffern, 0, ganz);
  if (ziffern.size() > ganz) {
    puffer += '.';
    puffer.append(ziffern, ganz);
  }
}

// One open table or list of the writer: its entries in writing order and how far it got.
struct Rahmen {
  // The pointers point into the Wert being written, which must outlive the frame.
  struct Eintrag {
    const std::string* schluessel;  // nullptr in a list
    const Wert* wert;
  };
  std::vector<Eintrag> eintraege;
  // naechster is the index of the next entry to write. tiefe is the depth used for indenting this
  // frame's entries and brace.
  std::size_t naechster = 0;
  int tiefe = 0;
};

// Writes a scalar or an empty container whole; opens any other container and returns its frame.
std::optional<Rahmen> beginnen(std::string& puffer, const Wert& wert, int tiefe) {
  switch (wert.type()) {
    case Wert::value_t::boolean:
      puffer += wert.get<bool>() ? "true" : "false";
      return {};
    case Wert::value_t::number_integer:
    case Wert::value_t::number_unsigned:
    case Wert::value_t::number_float:
      zahlAnhaengen(puffer, wert.get<double>());
      return {};
    case Wert::value_t::string:
      textAnhaengen(puffer, wert.get_ref<const std::string&>());
      return {};
    case Wert::value_t::object:
    case Wert::value_t::array:
      break;
    default:
      puffer += "nil";
      return {};
  }
  // Empty containers get no frame, so "{}" never holds a line break.
  if (wert.empty()) {
    puffer += "{}";
    return {};
  }
  Rahmen rahmen;
  rahmen.tiefe = tiefe;
  rahmen.eintraege.reserve(wert.size());
  if (wert.is_object()) {
    for (const auto& [schluessel, inhalt] : wert.items()) {
      rahmen.eintraege.push_back({&schluessel, &inhalt});
    }
    // Sorting by key bytes makes the output independent of the order in which items() yields
    // members.
    std::sort(rahmen.eintraege.begin(), rahmen.eintraege.end(),
              [](const auto& a, const auto& b) { return *a.schluessel < *b.schluessel; });
  } else {
    for (const auto& inhalt : wert) rahmen.eintraege.push_back({nullptr, &inhalt});
  }
  puffer += "{\n";
  return rahmen;
}

}  // namespace

// Iterative, so a delivery nested a million levels deep cannot exhaust the stack.
void schreibeWert(std::string& puffer, const Wert& wert, int tiefe) {
  std::vector<Rahmen> stapel;
  if (auto rahmen = beginnen(puffer, wert, tiefe)) stapel.push_back(std::move(*rahmen));
  while (!stapel.empty()) {
    auto& oben = stapel.back();
    // A finished frame writes its closing brace. The comma follows only when the frame was nested,
    // so the outermost value ends with a bare "}".
    if (oben.naechster == oben.eintraege.size()) {
      einruecken(puffer, oben.tiefe + 2);
      puffer += '}';
      stapel.pop_back();
      if (!stapel.empty()) puffer += ",\n";
      continue;
    }
    // This is a copy because the push_back below may reallocate stapel and leave `oben` dangling.
    // For example, writing {"a":1} at tiefe 0 gives "{\n", then twelve spaces and "a = 1,\n", then
    // eight spaces and "}".
    auto eintrag = oben.eintraege[oben.naechster++];
    einruecken(puffer, oben.tiefe + 3);
    if (eintrag.schluessel) {
      schluesselAnhaengen(puffer, *eintrag.schluessel);
      puffer += " = ";
    }
    // The nested frame is one level deeper, so its entries indent by four more spaces.
    auto innen = beginnen(puffer, *eintrag.wert, oben.tiefe + 1);
    if (innen) {
      stapel.push_back(std::move(*innen));
    } else {
      puffer += ",\n";
    }
  }
}

// A value that is not an object is written as an empty table rather than as a scalar.
void schreibeTabelle(std::string& puffer, const Wert& tabelle, int tiefe) {
  if (!tabelle.is_object()) {
    puffer += "{}";
    return;
  }
  schreibeWert(puffer, tabelle, tiefe);
}

// A value that is not an array is written as an empty table.
void schreibeListe(std::string& puffer, const Wert& liste, int tiefe) {
  if (!liste.is_array()) {
    puffer += "{}";
    return;
  }
  schreibeWert(puffer, liste, tiefe);
}

std::string luaSchluessel(std::string_view schluessel) {
  std::string form;
  schluesselAnhaengen(form, schluessel);
  return form;
}

std::string luaText(std::string_view text) {
  std::string form;
  form.reserve(text.size() + 2);
  textAnhaengen(form, text);
  return form;
}

std::string luaZahl(double zahl) {
  std::string form;
  zahlAnhaengen(form, zahl);
  return form;
}

}  // namespace wow
