/*
 * Reads JSON leniently: the text is first mended, with invalid UTF-8 bytes and escapes of lone
 * surrogates turned into U+FFFD, then given to the nlohmann parser, which keeps only the first
 * value. Field keys match with folded case, and the Umwandeln overloads convert one value each,
 * returning false on a type mismatch; Felder::melden keeps the first such problem for the error
 * text.
 */
#include "basis/json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "basis/json_intern.h"
#include "basis/utf8.h"

namespace basis::json {

namespace {

bool istHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexWert(std::string_view vier) {
  unsigned wert = 0;
  // Only called after four hex digits were checked, so from_chars reads all four.
  std::from_chars(vier.data(), vier.data() + 4, wert, 16);
  return wert;
}

// Is text[pos, pos+6) a \u escape? Then its code unit.
std::optional<unsigned> escape(std::string_view text, std::size_t pos) {
  if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') return std::nullopt;
  for (std::size_t k = pos + 2; k < pos + 6; ++k) {
    if (!istHex(text[k])) return std::nullopt;
  }
  return hexWert(text.substr(pos + 2, 4));
}

// Inside strings, a \u escape of a lone surrogate becomes \ufffd, as in any lenient reader;
// the strict parser would refuse the whole text.
std::string surrogateHeilen(std::string text) {
  bool imText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Outside a string only quotes matter; a quote toggles imText, so both the opening and the
    // closing quote land here.
    if (!imText || c == '"') {
      imText = (c == '"') != imText;
      continue;
    }
    if (c != '\\') continue;
    auto einheit = escape(text, i);
    if (!einheit) {
      ++i;  // a two-character escape such as \" or \n
      continue;
    }
    bool hoch = *einheit >= 0xD800 && *einheit <= 0xDBFF;
    bool tief = *einheit >= 0xDC00 && *einheit <= 0xDFFF;
    if (hoch) {
      // A high surrogate is kept only when a low-surrogate escape follows at once; then both,
      // twelve characters, are skipped (11 here plus the loop's own step).
      auto zweite = escape(text, i + 6);
      if (zweite && *zweite >= 0xDC00 && *zweite <= 0xDFFF) {
        i += 11;
        continue;
      }
    }
    if (hoch || tief) text.replace(i + 2, 4, "fffd");
    i += 5;
  }
  return text;
}

}  // namespace

std::string MeldungKuerzen(std::string_view meldung) {
  // The parser quotes the whole token it stopped in, which for a cut-off text is most of it.
  constexpr std::size_t Hoechstens = 200;
  if (meldung.size() <= Hoechstens) return std::string(meldung);
  std::size_t ende = Hoechstens;
  while (ende > 0 && (static_cast<unsigned char>(meldung[ende]) & 0xC0) == 0x80) --ende;
  return std::string(meldung.substr(0, ende)) + "…";
}

bool MussHeilen(std::string_view text) {
  if (!utf8::Gueltig(text)) return true;
  for (auto pos = text.find("\\u"); pos != std::string_view::npos;
       pos = text.find("\\u", pos + 1)) {
    // Any surrogate escape counts, even a valid pair, so a false positive costs only the copy.
    if (auto einheit = escape(text, pos); einheit && *einheit >= 0xD800 && *einheit <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

std::string Lesbar(std::string_view text) {
  return surrogateHeilen(Utf8Heilen(text));
}

std::string Utf8Heilen(std::string_view text) {
  if (utf8::Gueltig(text)) return std::string(text);
  std::string heil;
  heil.reserve(text.size() + 16);
  utf8::Durchlaufen(text, [&](char32_t zeichen, std::string_view roh) {
    // Each invalid sequence reported by Durchlaufen becomes one U+FFFD; everything else is copied
    // byte for byte.
    if (zeichen == utf8::Ungueltig) {
      heil += "\xEF\xBF\xBD";
    } else {
      heil += roh;
    }
  });
  return heil;
}

Ergebnis<Wert> Lesen(std::string_view text) {
  std::string heil = Lesbar(text);
  Wert ergebnis;
  // The DOM parser fills ergebnis with allow_exceptions set, so syntax errors arrive as the
  // exception caught below.
  nlohmann::detail::json_sax_dom_parser<Wert> dom(ergebnis, true);
  try {
    // strict = false: only the first value counts, whatever follows it.
    Wert::sax_parse(heil, &dom, nlohmann::detail::input_format_t::json, false);
  } catch (const nlohmann::json::exception& e) {
    return Fehlschlag(MeldungKuerzen(e.what()));
  }
  return ergebnis;
}

bool PasstZuFeld(std::string_view schluessel, std::string_view name) {
  if (schluessel == name) return true;
  // Simple case folding as JSON readers apply it: ASCII letters, plus the two non-ASCII
  // letters that fold onto ASCII ones (long s and the Kelvin sign).
  std::size_t j = 0;
  bool passt = true;
  utf8::Durchlaufen(schluessel, [&](char32_t zeichen, std::string_view) {
    if (!passt) return;
    if (zeichen == U'\u017F') zeichen = U's';
    if (zeichen == U'\u212A') zeichen = U'k';
    if (zeichen >= 'A' && zeichen <= 'Z') zeichen += 'a' - 'A';
    if (j >= name.size()) {
      passt = false;
      return;
    }
    // Each folded code point of the key meets one byte of the name, lower-cased; "NAME" or
    // "ſtatus" matches "name" or "status".
    char32_t soll = static_cast<unsigned char>(name[j++]);
    if (soll >= 'A' && soll <= 'Z') soll += 'a' - 'A';
    passt = zeichen == soll;
  });
  // The whole name must be used up, so a key that is a prefix, such as "na" for "name", fails.
  return passt && j == name.size();
}

bool Felder::melden(std::string_view name, const Wert& gefunden) const {
  // Only the first problem is kept; later calls leave it and still return false.
  if (problem_.empty()) {
    problem_ = fmt::format("das Feld \"{}\" hat den falschen Typ ({})", name, gefunden.type_name());
  }
  return false;
}

bool Umwandeln(const Wert& w, std::string& ziel) {
  if (!w.is_string()) return false;
  ziel = w.get_ref<const std::string&>();
  return true;
}

bool Umwandeln(const Wert& w, bool& ziel) {
  if (!w.is_boolean()) return false;
  ziel = w.get<bool>();
  return true;
}

bool Umwandeln(const Wert& w, std::optional<bool>& ziel) {
  if (!w.is_boolean()) return false;
  ziel = w.get<bool>();
  return true;
}

bool Umwandeln(const Wert& w, std::int64_t& ziel) {
  // nlohmann counts unsigned numbers as integers too, so those go to the second branch, which
  // rejects values above INT64_MAX such as 9223372036854775808.
  if (w.is_number_integer() && !w.is_number_unsigned()) {
    ziel = w.get<std::int64_t>();
    return true;
  }
  if (w.is_number_unsigned() &&
      w.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
    ziel = std::int64_t(w.get<std::uint64_t>());
    return true;
  }
  return false;
}

bool Umwandeln(const Wert& w, int& ziel) {
  std::int64_t breit = 0;
  if (!Umwandeln(w, breit) || breit < std::numeric_limits<int>::min() ||
      breit > std::numeric_limits<int>::max()) {
    return false;
  }
  ziel = int(breit);
  return true;
}

bool Umwandeln(const Wert& w, double& ziel) {
  if (!w.is_number()) return false;
  ziel = w.get<double>();
  return true;
}

bool Umwandeln(const Wert& w, Wert& ziel) {
  ziel = w;
  return true;
}

bool Umwandeln(const Wert& w, Zeitpunkt& ziel) {
  if (!w.is_string()) return false;
  // An unreadable RFC 3339 text counts as a type mismatch and leaves ziel unchanged.
  auto zeit = Rfc3339Lesen(w.get_ref<const std::string&>());
  if (!zeit) return false;
  ziel = *zeit;
  return true;
}

}  // namespace basis::json
