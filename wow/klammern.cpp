#include "wow/klammern.h"

#include <cstring>

namespace wow {

namespace {

const char* finden(const char* p, const char* ende, char zeichen) {
  auto* fund = static_cast<const char*>(std::memchr(p, zeichen, std::size_t(ende - p)));
  return fund ? fund : ende;
}

// Walks a string from `p`, which lies inside it, and returns where the walk stopped: behind
// the closing quote (then `offen` becomes false), or at `ende`. `ueberspringen` tells that the
// last byte was a backslash whose escaped byte lies beyond `ende`. Strings make up most of a
// saved-variables file and seldom hold a backslash, so both are looked for with memchr, and
// each byte is searched once.
const char* textGehen(const char* p, const char* ende, bool& offen, bool& ueberspringen) {
  const char* quote = finden(p, ende, '"');
  for (;;) {
    const char* schraeg = finden(p, quote, '\\');
    if (schraeg == quote) {
      offen = quote == ende;
      return offen ? ende : quote + 1;
    }
    if (ende - schraeg < 2) {
      ueberspringen = true;
      return ende;
    }
    p = schraeg + 2;
    if (p > quote) quote = finden(p, ende, '"');
  }
}

}  // namespace

std::optional<std::size_t> Klammerzaehler::weiter(std::string_view stueck) {
  const char* anfang = stueck.data();
  const char* ende = anfang + stueck.size();
  const char* p = anfang;
  if (ueberspringen_ && p < ende) {
    ueberspringen_ = false;
    ++p;
  }
  while (p < ende) {
    if (imText_) {
      p = textGehen(p, ende, imText_, ueberspringen_);
      continue;
    }
    char c = *p;
    if (c == '"') {
      imText_ = true;
    } else if (c == '{') {
      ++tiefe_;
    } else if (c == '}') {
      if (tiefe_ == 1) return std::size_t(p - anfang);
      --tiefe_;
    }
    ++p;
  }
  return std::nullopt;
}

std::size_t hinterText(std::string_view text, std::size_t ab) {
  if (ab >= text.size()) return text.size();
  bool offen = true, ueberspringen = false;
  const char* ende = text.data() + text.size();
  return std::size_t(textGehen(text.data() + ab, ende, offen, ueberspringen) - text.data());
}

}  // namespace wow
