// Walking UTF-8 text character by character, with bad bytes reported one at a time.
#pragma once

#include <string_view>

namespace basis::utf8 {

// Stands for one byte that is not part of a valid UTF-8 sequence.
inline constexpr char32_t Ungueltig = 0xFFFFFFFF;

// Decodes the character at the start of `text` (not empty): returns it and its length in bytes.
// Overlong forms, surrogates and values past U+10FFFF count as invalid, one byte long.
std::pair<char32_t, std::size_t> Lesen(std::string_view text);

bool Gueltig(std::string_view text);

// Calls fn(character, its bytes) for each character; an invalid byte comes as Ungueltig.
template <class F>
void Durchlaufen(std::string_view text, F&& fn) {
  while (!text.empty()) {
    auto [zeichen, laenge] = Lesen(text);
    fn(zeichen, text.substr(0, laenge));
    text.remove_prefix(laenge);
  }
}

// Appends the UTF-8 form of `zeichen`.
void Anhaengen(std::string& ziel, char32_t zeichen);

}  // namespace basis::utf8
