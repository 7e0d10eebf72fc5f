// Sequences that the addon DIDODa exported, and the three helpers that cut tables out of a
// saved-variables file without a Lua interpreter.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wow/finden.h"

namespace wow {

struct Sequenz {
  std::string Text;   // the payload, "DIDODA1:" included
  std::string Name;   // the element's ["name"], unescaped; empty when it has none
  std::string Konto;  // the account folder the file was found in

  bool operator==(const Sequenz&) const = default;
};

// The cutting helpers look only at "{", "}" and double-quoted strings (a backslash in a string
// skips the next byte; a string left open runs to the end of the text). Lua comments,
// single-quoted strings and long brackets are not recognised. Results point into `text`.

// The text between the braces of the first table introduced by the exact bytes
// `["name"] = {`, at any depth; empty when it is missing or never closed.
std::string_view abschnitt(std::string_view text, std::string_view name);

// Every top-level "{...}" block of `text`, braces included, in text order; stops at the first
// block that is never closed.
std::vector<std::string_view> bloecke(std::string_view text);
// The same blocks one by one, without a list: "{}{}{}..." holds a block every two bytes.
void bloeckeDurchlaufen(std::string_view text, const std::function<void(std::string_view)>& fn);

// The position of the brace that closes the one at `start`, or -1.
std::ptrdiff_t blockEnde(std::string_view text, std::size_t start);

}  // namespace wow
