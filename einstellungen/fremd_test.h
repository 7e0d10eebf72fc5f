// For tests: a key in protected form that this user here cannot turn back, as if the settings
// file came from another user or computer (fremd_posix_test.cpp / fremd_windows_test.cpp).
#pragma once

#include <string>

namespace einstellungen {

std::string fremdGeschuetzt();

}  // namespace einstellungen
