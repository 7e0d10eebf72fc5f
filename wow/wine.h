// The game under Wine: prefixes, their registry files and their drive letters.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wow {

// The Wine prefixes that may hold the game: $WINEPREFIX (else ~/.wine), then every folder
// ~/Games/<name> that is a prefix (holds drive_c or system.reg), as Lutris lays them out, in
// name order and each once.
std::vector<std::filesystem::path> winePraefixe();

// The string value `name` of the key `schluessel` ("Software\\Vendor\\Product", relative to
// the file's root) in the text of a Wine registry file (system.reg, user.reg). Key and value
// names match in any ASCII letter case. Plain and expandable strings are read, in their quoted
// and in their hex form, without expanding anything; the text ends at its first NUL. Nothing
// when the key, the value or a string form is missing.
std::optional<std::string> wineRegistryWert(std::string_view datei, std::string_view schluessel,
                                            std::string_view name);

// Where the absolute Windows path `windowsPfad` ("C:\...") lies in the prefix: its drive through
// the prefix's dosdevices links (C: falls back to drive_c), then each element matched on disk
// in any ASCII letter case, as Windows would. An element that is not found is kept as it is, so
// the path simply does not exist. Nothing for a path without a drive or a drive not mapped.
std::optional<std::filesystem::path> wineLinuxPfad(const std::filesystem::path& praefix,
                                                   std::string_view windowsPfad);

}  // namespace wow
