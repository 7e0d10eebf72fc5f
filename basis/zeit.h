// Points in time as the guild site and the download server write them.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace basis {

// A point in time in UTC, to the microsecond, so every year from 0 to 9999 fits.
using Zeitpunkt = std::chrono::sys_time<std::chrono::microseconds>;

// Reads an RFC 3339 date-time such as "2024-05-01T20:15:00Z" or "2024-05-01T20:15:00.25+02:00":
// fractional seconds may be given (digits past the microsecond are dropped), the zone must be
// "Z" or an offset, and "T" and "Z" may be lower case as the RFC allows. Anything else, a date
// alone or an impossible day included, gives nullopt.
std::optional<Zeitpunkt> Rfc3339Lesen(std::string_view text);

}  // namespace basis
