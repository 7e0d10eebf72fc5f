#include "basis/text.h"

#include <fmt/format.h>

#include "basis/utf8.h"

namespace basis {

namespace {

// Characters beyond ASCII that do not print: controls, format characters, separators other than
// the ASCII blank, private use, surrogates and non-characters. Unassigned code points are not
// told apart (that would need the full Unicode tables).
bool druckbar(char32_t z) {
  if (z >= 0x80 && z <= 0x9F) return false;  // C1 controls
  if (z == 0xA0 || z == 0xAD || z == 0x1680 || z == 0x180E) return false;
  if (z >= 0x2000 && z <= 0x200F) return false;  // spaces, ZW*, marks
  if (z >= 0x2028 && z <= 0x202F) return false;  // separators, embeddings
  if (z >= 0x205F && z <= 0x206F) return false;
  if (z == 0x3000 || z == 0xFEFF) return false;
  if (z >= 0xFFF9 && z <= 0xFFFB) return false;
  if (z >= 0xE000 && z <= 0xF8FF) return false;  // private use
  if (z >= 0xF0000) return false;                // private use planes
  if ((z & 0xFFFE) == 0xFFFE || (z >= 0xFDD0 && z <= 0xFDEF)) return false;
  if (z >= 0xE0000 && z <= 0xE007F) return false;  // tags
  if (z == 0x110BD || z == 0x110CD || z == 0x13430) return false;
  return true;
}

}  // namespace

std::string Quote(std::string_view text) {
  std::string aus = "\"";
  utf8::Durchlaufen(text, [&](char32_t z, std::string_view roh) {
    switch (z) {
      case '"':
        aus += "\\\"";
        return;
      case '\\':
        aus += "\\\\";
        return;
      case '\a':
        aus += "\\a";
        return;
      case '\b':
        aus += "\\b";
        return;
      case '\f':
        aus += "\\f";
        return;
      case '\n':
        aus += "\\n";
        return;
      case '\r':
        aus += "\\r";
        return;
      case '\t':
        aus += "\\t";
        return;
      case '\v':
        aus += "\\v";
        return;
    }
    if (z == utf8::Ungueltig) {
      aus += fmt::format("\\x{:02x}", static_cast<unsigned char>(roh[0]));
    } else if (z < 0x20 || z == 0x7F) {
      aus += fmt::format("\\x{:02x}", unsigned(z));
    } else if (z < 0x80 || druckbar(z)) {
      aus += roh;
    } else if (z < 0x10000) {
      aus += fmt::format("\\u{:04x}", unsigned(z));
    } else {
      aus += fmt::format("\\U{:08x}", unsigned(z));
    }
  });
  aus += '"';
  return aus;
}

}  // namespace basis
