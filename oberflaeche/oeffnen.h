// Opening the page in the player's default browser (oeffnen_posix.cpp / oeffnen_windows.cpp).
#pragma once

#include <string_view>

#include "basis/fehler.h"

namespace oberflaeche {

// Asks the desktop to open `adresse`; an error carrying the desktop's code when it refused.
basis::Ergebnis<void> Oeffnen(std::string_view adresse);

}  // namespace oberflaeche
