// Game installations: what one is, and (with discovery) where they are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "basis/fehler.h"

namespace wow {

struct PaketStand;

// One branch of the game on this computer. A plain value; `AddOns` is its identity.
struct Installation {
  std::string Wurzel;  // the branch folder, e.g. ".../World of Warcraft/_retail_"
  std::string AddOns;  // that branch's "Interface/AddOns" folder
  std::string Woher;   // "Windows-Registry", "Battle.net", "übliche Ablage" or "selbst gewählt"

  // "retail", "classic" or "forever", from the name of the branch folder.
  std::string Spiel() const;
  // The folder holding one sub-folder per game account: Wurzel/WTF/Account.
  std::filesystem::path kontenOrdner() const;

  // Addon packages (addon.h). Whether the addon folder `ordner` is installed and which version;
  // never fails.
  PaketStand LesenPaket(std::string_view ordner) const;
  // Installs or replaces the addon `ordner` from the bytes of a zip package in one swap; on
  // any failure the installed version stays as it was.
  basis::Ergebnis<void> EinspielenPaket(std::string_view ordner, std::string_view zip) const;
  // Removes the addon folder `ordner`, which must hold its table-of-contents file.
  basis::Ergebnis<void> EntfernenPaket(std::string_view ordner) const;

  bool operator==(const Installation&) const = default;
};

}  // namespace wow
