// Game installations: what one is, and where they are on this computer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basis/fehler.h"

namespace wow {

struct PaketStand;
struct Sequenz;
struct Messwert;
struct AbgelegterText;
struct Zauberbuch;
struct Loeschung;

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

  // What the guild's addons saved in the accounts (sequenzen.h, messwerte.h, talente.h,
  // zauberbuch.h, notizen.h, raid.h). The readers never fail: what cannot be read is missing.
  std::vector<Sequenz> Sequenzen() const;
  std::vector<Messwert> Messwerte() const;
  std::vector<AbgelegterText> texteAus(std::string_view name) const;
  std::vector<Zauberbuch> Zauberbuecher() const;
  std::vector<std::string> Notizen() const;
  std::vector<std::string> Abende() const;
  std::vector<std::string> Konten() const;
  bool HatGespeicherteDaten() const;
  Loeschung DatenLoeschen(std::string_view ordner) const;

  // The files delivered to the guild's addons (addon_speicher.h, notizen.h, raid.h).
  basis::Ergebnis<void> LibrarySchreiben(std::string_view text) const;
  basis::Ergebnis<void> QuenvarPaketeSchreiben(std::string_view text) const;
  basis::Ergebnis<void> NotizenSchreiben(std::string_view text) const;
  basis::Ergebnis<void> RaidSchreiben(std::string_view text) const;
  basis::Ergebnis<bool> notizenLeeren() const;
  basis::Ergebnis<bool> raidLeeren() const;

  bool operator==(const Installation&) const = default;
};

// Every installation found on its own (registry, launcher database, usual folders), in that
// order, each addon folder once. Empty when there is none; failures only mean "not found here".
std::vector<Installation> Finden();

// The installation in a folder the player typed: the game branch itself, a game folder with
// branches (the first branch wins) or the Interface/AddOns folder of a branch. Nothing for a
// relative path or any folder that is none of these.
std::optional<Installation> Pruefen(std::string_view pfad);

// Every installation in a typed folder, best match first: all branches of a game folder, else
// what Pruefen finds, else none.
std::vector<Installation> PruefenAlle(std::string_view pfad);

// True while any game client runs on this computer, whichever installation it belongs to.
// Blocks until the process list has been read.
bool SpielLaeuft();

}  // namespace wow
