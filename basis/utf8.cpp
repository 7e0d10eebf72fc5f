/*
 * Decodes, checks and encodes UTF-8. Lesen decodes the character at the start of a text or reports
 * one invalid byte. Gueltig walks a whole text with Lesen, and Anhaengen writes the bytes of a
 * code point.
 */
#include "basis/utf8.h"

#include <string>

namespace basis::utf8 {

std::pair<char32_t, std::size_t> Lesen(std::string_view text) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads text[0], so callers must not pass an empty text.
  unsigned char erstes = b(0);
  if (erstes < 0x80) return {erstes, 1};
  std::size_t laenge;
  char32_t wert, minimum;
  // The lead byte gives the length: 110xxxxx two, 1110xxxx three, 11110xxx four. A stray
  // continuation byte or F8 to FF is invalid.
  if ((erstes & 0xE0) == 0xC0) {
    laenge = 2, wert = erstes & 0x1F, minimum = 0x80;
  } else if ((erstes & 0xF0) == 0xE0) {
    laenge = 3, wert = erstes & 0x0F, minimum = 0x800;
  } else if ((erstes & 0xF8) == 0xF0) {
    laenge = 4, wert = erstes & 0x07, minimum = 0x10000;
  } else {
    return {Ungueltig, 1};
  }
  // A sequence cut off by the end of the text counts as one invalid byte.
  if (text.size() < laenge) return {Ungueltig, 1};
  for (std::size_t i = 1; i < laenge; ++i) {
    // Each continuation byte adds six bits. Example: C3 A4 starts with 0x03, then (3 << 6) | 0x24
    // gives 0xE4, "ä".
    if ((b(i) & 0xC0) != 0x80) return {Ungueltig, 1};
    wert = (wert << 6) | (b(i) & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past U+10FFFF.
  // Invalid results are one byte long, so the caller resumes at the next byte.
  if (wert < minimum || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) {
    return {Ungueltig, 1};
  }
  return {wert, laenge};
}

bool Gueltig(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // ASCII bytes skip the decoder.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    auto [zeichen, laenge] = Lesen(text.substr(i));
    if (zeichen == Ungueltig) return false;
    i += laenge;
  }
  return true;
}

// The value is not checked; it must be a code point at or below U+10FFFF. Example: 0xE4 gives
// 0xC0|3 = C3 and 0x80|0x24 = A4.
void Anhaengen(std::string& ziel, char32_t z) {
  if (z < 0x80) {
    ziel += char(z);
  } else if (z < 0x800) {
    ziel += char(0xC0 | (z >> 6));
    ziel += char(0x80 | (z & 0x3F));
  } else if (z < 0x10000) {
    ziel += char(0xE0 | (z >> 12));
    ziel += char(0x80 | ((z >> 6) & 0x3F));
    ziel += char(0x80 | (z & 0x3F));
  } else {
    ziel += char(0xF0 | (z >> 18));
    ziel += char(0x80 | ((z >> 12) & 0x3F));
    ziel += char(0x80 | ((z >> 6) & 0x3F));
    ziel += char(0x80 | (z & 0x3F));
  }
}

}  // namespace basis::utf8
