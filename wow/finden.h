// Game installations: what one is, and (with discovery) where they are.
#pragma once

#include <filesystem>
#include <string>

namespace wow {

// One branch of the game on this computer. A plain value; `AddOns` is its identity.
struct Installation {
  std::string Wurzel;  // the branch folder, e.g. ".../World of Warcraft/_retail_"
  std::string AddOns;  // that branch's "Interface/AddOns" folder
  std::string Woher;   // "Windows-Registry", "Battle.net", "übliche Ablage" or "selbst gewählt"

  // "retail", "classic" or "forever", from the name of the branch folder.
  std::string Spiel() const;
  // The folder holding one sub-folder per game account: Wurzel/WTF/Account.
  std::filesystem::path kontenOrdner() const;

  bool operator==(const Installation&) const = default;
};

}  // namespace wow
