// Shared between the JSON readers of this directory only.
#pragma once

#include <string>
#include <string_view>

namespace basis::json {

// The text as the strict parser will take it: bytes that are not UTF-8 and escapes of lone
// surrogates both become U+FFFD.
std::string Lesbar(std::string_view text);

}  // namespace basis::json
