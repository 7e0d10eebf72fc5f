// The page and its pictures, compiled into the program.
#pragma once

#include <span>

namespace eingebettet {

extern const std::span<const unsigned char> seite;
extern const std::span<const unsigned char> logo;
extern const std::span<const unsigned char> wasserzeichen;
extern const std::span<const unsigned char> didoda;

}  // namespace eingebettet
