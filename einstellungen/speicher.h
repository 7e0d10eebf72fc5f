// The player's settings: one small JSON file in the user's configuration folder, loaded once at
// start and rewritten whole after each change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basis/fehler.h"
#include "basis/json.h"

namespace einstellungen {

// The settings record. The optional switches are three-valued: absent and true both mean on,
// and only an explicit false is written to the file.
struct Werte {
  std::string Schluessel;  // the guild key itself; stored protected in the file
  std::string AddOns;      // AddOns folder of the chosen installation
  std::optional<bool> SelbstAktualisieren;
  std::int64_t WachMinuten = 0;  // 0 means 30
  std::vector<std::string> Entfernt;
  std::string Seite;  // carried through unchanged
  std::optional<bool> Messwerte;
  std::optional<bool> Talente;
  std::optional<bool> Zauberbuch;
  std::optional<bool> Quenvar;
  std::vector<std::string> QuenvarPakete;
  std::optional<bool> Notizen;
  std::optional<bool> Raid;

  bool IstEntfernt(std::string_view ordner) const;
  void Entfernen(std::string_view ordner);
  void WiederDa(std::string_view ordner);

  bool operator==(const Werte&) const = default;
};

bool JsonLesen(const basis::json::Felder& felder, Werte& werte);

// Never fails: a missing or unreadable file gives all defaults.
Werte Laden();
// Writes the whole record; two saves at the same moment never interleave.
basis::Ergebnis<void> Sichern(Werte werte);

// The settings folder ("DIDODa" in the configuration folder), created if missing.
basis::Ergebnis<std::filesystem::path> ordner();
// The settings file "einstellungen.json" in that folder.
basis::Ergebnis<std::filesystem::path> datei();

// The file's text for a record whose key is already in its stored form.
std::string alsText(const Werte& werte);

}  // namespace einstellungen
