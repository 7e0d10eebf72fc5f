// The platform's last socket error (errno, or WSAGetLastError on Windows).
#pragma once

#include <system_error>

namespace oberflaeche {

std::error_code letzterNetzFehler();

}  // namespace oberflaeche
