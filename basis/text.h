// Small text helpers the messages need.
#pragma once

#include <string>
#include <string_view>

namespace basis {

// The text in double quotes with backslash escapes (the "%q" of the messages): \" and \\,
// \a \b \f \n \r \t \v, other control characters and bad bytes as \xNN, other characters
// that do not print as \uNNNN or \UNNNNNNNN, printable non-ASCII kept as it is.
std::string Quote(std::string_view text);

}  // namespace basis
