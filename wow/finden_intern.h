// Inside discovery: the fixed lists, the rules shared by both platforms and what each platform
// supplies (finden_windows.cpp, finden_posix.cpp).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "wow/finden.h"

namespace wow {

// Branch folders in the order their installations are listed.
inline constexpr std::array<std::string_view, 4> zweigOrdner = {"_retail_", "_forever_",
                                                                "_classic_", "_classic_era_"};

inline constexpr std::array<std::string_view, 8> ueblicheWindowsOrdner = {
    "C:\\Program Files (x86)\\World of Warcraft",
    "C:\\Program Files\\World of Warcraft",
    "C:\\World of Warcraft",
    "D:\\World of Warcraft",
    "D:\\Games\\World of Warcraft",
    "D:\\Program Files (x86)\\World of Warcraft",
    "E:\\World of Warcraft",
    "E:\\Games\\World of Warcraft",
};

enum class RegistryWurzel { Maschine, Benutzer };  // HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER

struct RegistryQuelle {
  RegistryWurzel wurzel;
  std::string_view schluessel;
};

// Each is read as the string value "InstallPath", in this order.
inline constexpr std::array<RegistryQuelle, 3> registryQuellen = {{
    {RegistryWurzel::Maschine, "SOFTWARE\\WOW6432Node\\Blizzard Entertainment\\World of Warcraft"},
    {RegistryWurzel::Maschine, "SOFTWARE\\Blizzard Entertainment\\World of Warcraft"},
    {RegistryWurzel::Benutzer, "SOFTWARE\\Blizzard Entertainment\\World of Warcraft"},
}};

// The game clients' executables, in the order SpielLaeuft asks for them.
inline constexpr std::array<std::string_view, 4> spielProgramme = {"Wow.exe", "WowClassic.exe",
                                                                   "WowT.exe", "WowB.exe"};

inline constexpr std::string_view ausRegistryText = "Windows-Registry";
inline constexpr std::string_view ausBattleNetText = "Battle.net";
inline constexpr std::string_view ueblicheAblageText = "übliche Ablage";
inline constexpr std::string_view selbstGewaehltText = "selbst gewählt";

// A folder that may hold game branches, and the label of the source that named it.
struct Kandidat {
  std::string ordner;
  std::string_view woher;
};

// Game folders named by the registry's "InstallPath" values, in source order, as paths of this
// platform (on Linux: inside the Wine prefixes).
std::vector<std::string> ausRegistry();
// Game folders named in the Battle.net launcher's product.db.
std::vector<std::string> ausBattleNet();
// The usual game folders as paths of this platform.
std::vector<std::string> ueblicheOrdner();

// An "InstallPath" value as a game folder: the Windows path cleaned, and a branch folder at its
// end (any letter case) replaced by its parent. Empty for an empty value.
std::string registryOrdner(std::string_view wert);

// The Windows paths among the NUL-separated pieces of a product.db: each piece trimmed, kept
// when it holds "world of warcraft" in any ASCII letter case and a slash or backslash, cleaned.
std::vector<std::string> produktDbOrdner(std::string_view inhalt);

// The installations in the branch folders of `kandidaten`, in order, each addon folder once (by
// `normalisiert`), labelled by the first candidate that has it. Relative and empty candidates
// are skipped.
std::vector<Installation> findenAus(const std::vector<Kandidat>& kandidaten);

}  // namespace wow
