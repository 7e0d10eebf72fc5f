// Game folders on disk for tests.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "wow/finden.h"

namespace testhilfe {

// Creates `spiel`/<branch>/Interface/AddOns for each branch ("_retail_", ...); with no branch,
// `spiel`/Interface/AddOns. Returns `spiel`.
std::filesystem::path SpielAnlegen(const std::filesystem::path& spiel,
                                   std::initializer_list<std::string_view> zweige = {});

// The installation of branch `zweig` of the game folder `spiel`, as typing that folder finds it.
wow::Installation GetippteInstallation(const std::filesystem::path& spiel, std::string_view zweig);

// Writes an addon's table-of-contents file `toc` that declares version `fassung`.
void TocSchreiben(const std::filesystem::path& toc, const std::string& fassung);

}  // namespace testhilfe
