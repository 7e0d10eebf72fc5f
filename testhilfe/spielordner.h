// Game folders on disk for tests.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace testhilfe {

// Creates `spiel`/<branch>/Interface/AddOns for each branch ("_retail_", ...); with no branch,
// `spiel`/Interface/AddOns. Returns `spiel`.
std::filesystem::path SpielAnlegen(const std::filesystem::path& spiel,
                                   std::initializer_list<std::string_view> zweige = {});

}  // namespace testhilfe
