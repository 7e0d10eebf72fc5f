// Storing and resetting the files delivered to the guild's addons.
#pragma once

#include <filesystem>
#include <string_view>

#include "basis/fehler.h"

namespace wow {

// Writes `text` to "<ziel>.neu" (0644) and renames it over `ziel`, so the addon never loads a
// half-written file. Two stores or resets of the same file in this process take turns, since
// they would share the ".neu" file.
basis::Ergebnis<void> lieferungAblegen(const std::filesystem::path& ziel, std::string_view text);

// Stores `text` as `addon`/`datei` with lieferungAblegen, creating the folders of `datei`
// inside the addon. The addon folder itself must exist: the program never creates it; when it
// does not, the error is `nichtInstalliert`.
basis::Ergebnis<void> inAddonAblegen(const std::filesystem::path& addon,
                                     const std::filesystem::path& datei, std::string_view text,
                                     std::string nichtInstalliert);

// Overwrites `datei` in place with `leer` when it holds `marke`; a file that cannot be read or
// that the program never wrote is left alone. True when it was overwritten.
basis::Ergebnis<bool> lieferungLeeren(const std::filesystem::path& datei, std::string_view marke,
                                      std::string_view leer);

}  // namespace wow
