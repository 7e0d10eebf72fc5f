// What the settings need from the platform: where they live and how the key is protected.
// Implemented in plattform_posix.cpp and plattform_windows.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "basis/fehler.h"

namespace einstellungen {

// The user's configuration folder (Windows %APPDATA%; elsewhere $XDG_CONFIG_HOME or
// ~/.config). It need not exist yet.
basis::Ergebnis<std::filesystem::path> konfigurationsOrdner();

// The key in a form only this user on this computer can turn back. The text carries a prefix
// that tells it apart from a key in the clear.
basis::Ergebnis<std::string> schuetzen(std::string_view schluessel);
// True when `gespeichert` is in the protected form.
bool istGeschuetzt(std::string_view gespeichert);
// The key back from its protected form; an error when it cannot be unprotected (another user,
// another computer, damaged text).
basis::Ergebnis<std::string> entschuetzen(std::string_view gespeichert);

}  // namespace einstellungen
