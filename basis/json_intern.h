// Shared between the JSON readers of this directory only.
#pragma once

#include <string>
#include <string_view>

namespace basis::json {

// The text as the strict parser will take it: bytes that are not UTF-8 and escapes of lone
// surrogates both become U+FFFD.
std::string Lesbar(std::string_view text);
// Whether Lesbar would change anything (only then is the copy worth making).
bool MussHeilen(std::string_view text);

// A parser message cut to a length fit for an error text.
std::string MeldungKuerzen(std::string_view meldung);

}  // namespace basis::json
