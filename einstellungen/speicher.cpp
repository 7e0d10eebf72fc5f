/*
 * Keeps the player's settings record. The file is found through datei(), which asks ordner() and
 * so konfigurationsOrdner; ordner() also creates the folder, so even a load creates it. Laden
 * parses the file through JsonLesen and turns a protected key back into the clear key. Sichern
 * protects the key, writes the record with alsText and replaces the whole file.
 */
#include "einstellungen/speicher.h"

#include <algorithm>
#include <mutex>

#include "basis/datei.h"
#include "einstellungen/plattform.h"

namespace einstellungen {

namespace fs = std::filesystem;
using basis::json::Wert;

// An exact, case-sensitive match: "quenvar" does not find "Quenvar".
bool Werte::IstEntfernt(std::string_view ordner) const {
  return std::find(Entfernt.begin(), Entfernt.end(), ordner) != Entfernt.end();
}

void Werte::Entfernen(std::string_view ordner) {
  // Adding a folder that is already listed does nothing, so the list keeps each folder once, in
  // the order it was first added.
  if (!IstEntfernt(ordner)) Entfernt.emplace_back(ordner);
}

void Werte::WiederDa(std::string_view ordner) {
  // Removes every equal entry. A folder that is not listed is left alone.
  std::erase(Entfernt, ordner);
}

// The && chain stops at the first field that fails. Laden then drops the whole record, so a single
// wrongly typed field gives all defaults.
bool JsonLesen(const basis::json::Felder& f, Werte& w) {
  return f.Feld("schluessel", w.Schluessel) && f.Feld("addons", w.AddOns) &&
         f.Feld("selbstAktualisieren", w.SelbstAktualisieren) &&
         f.Feld("wachMinuten", w.WachMinuten) && f.Feld("entfernt", w.Entfernt) &&
         f.Feld("seite", w.Seite) && f.Feld("messwerte", w.Messwerte) &&
         f.Feld("talente", w.Talente) && f.Feld("zauberbuch", w.Zauberbuch) &&
         f.Feld("quenvar", w.Quenvar) && f.Feld("quenvarPakete", w.QuenvarPakete) &&
         f.Feld("notizen", w.Notizen) && f.Feld("raid", w.Raid);
}

// Writes only fields that differ from their defaults, in the order of the calls below. A default
// record therefore gives "{}".
std::string alsText(const Werte& w) {
  Wert objekt = Wert::object();
  auto text = [&](const char* name, const std::string& wert) {
    if (!wert.empty()) objekt[name] = wert;
  };
  auto schalter = [&](const char* name, const std::optional<bool>& wert) {
    if (wert) objekt[name] = *wert;
  };
  auto liste = [&](const char* name, const std::vector<std::string>& wert) {
    if (!wert.empty()) objekt[name] = wert;
  };
  text("schluessel", w.Schluessel);
  text("addons", w.AddOns);
  schalter("selbstAktualisieren", w.SelbstAktualisieren);
  // 0 is the default, so it is left out like the empty fields.
  if (w.WachMinuten != 0) objekt["wachMinuten"] = w.WachMinuten;
  liste("entfernt", w.Entfernt);
  text("seite", w.Seite);
  schalter("messwerte", w.Messwerte);
  schalter("talente", w.Talente);
  schalter("zauberbuch", w.Zauberbuch);
  schalter("quenvar", w.Quenvar);
  liste("quenvarPakete", w.QuenvarPakete);
  schalter("notizen", w.Notizen);
  schalter("raid", w.Raid);
  return basis::json::Schreiben(objekt, 2);
}

basis::Ergebnis<fs::path> ordner() {
  auto konfiguration = konfigurationsOrdner();
  if (!konfiguration) return konfiguration;
  fs::path pfad = *konfiguration / "DIDODa";
  std::error_code ec;
  fs::create_directories(pfad, ec);
  // A folder that cannot be created becomes a "mkdir" system error for that path.
  if (ec) return std::unexpected(basis::SystemFehler("mkdir", pfad, ec));
  return pfad;
}

basis::Ergebnis<fs::path> datei() {
  auto pfad = ordner();
  if (!pfad) return pfad;
  return *pfad / "einstellungen.json";
}

Werte Laden() {
  auto pfad = datei();
  if (!pfad) return {};
  auto inhalt = basis::DateiLesen(*pfad);
  if (!inhalt) return {};
  auto werte = basis::json::LesenAls<Werte>(*inhalt);
  if (!werte) return {};
  // A key in the clear is kept as it is. The next Sichern stores it protected.
  if (!werte->Schluessel.empty() && istGeschuetzt(werte->Schluessel)) {
    // A key protected for another user or computer cannot be used: the player connects again.
    werte->Schluessel = entschuetzen(werte->Schluessel).value_or("");
  }
  return *werte;
}

// The record is taken by value, so the caller's copy keeps the clear key.
basis::Ergebnis<void> Sichern(Werte werte) {
  // All saves share one ".neu" file; one at a time, so the file always ends whole.
  static std::mutex mu;
  std::lock_guard sperre(mu);
  auto pfad = datei();
  if (!pfad) return std::unexpected(pfad.error());
  // An empty key is not protected. alsText then leaves it out of the file.
  if (!werte.Schluessel.empty()) {
    auto geschuetzt = schuetzen(werte.Schluessel);
    if (!geschuetzt) return std::unexpected(geschuetzt.error());
    werte.Schluessel = std::move(*geschuetzt);
  }
  // Written with owner-only permissions (0600).
  return basis::DateiErsetzen(*pfad, alsText(werte), fs::perms(0600));
}

}  // namespace einstellungen
