/*
 * Finds game installations from candidate folders and checks a folder the player typed. Finden
 * gathers candidates from the platform functions in the order registry, launcher database, usual
 * folders. It hands them to findenAus, which turns each branch folder that has an Interface/AddOns
 * subfolder into an Installation and drops repeats. Pruefen and PruefenAlle accept a game branch,
 * a game folder with branches, or an AddOns folder, and label the result as chosen by the player.
 */
#include "wow/finden.h"

#include <set>

#include "basis/datei.h"
#include "wow/finden_intern.h"
#include "wow/pfad.h"

namespace wow {

namespace {

std::string addOnsIn(std::string_view ordner) {
  return verbinden(ordner, {"Interface", "AddOns"});
}

Installation selbstGewaehlt(std::string wurzel, std::string addOns) {
  return {std::move(wurzel), std::move(addOns), std::string(selbstGewaehltText)};
}

// The branches below the game folder `p`, in list order.
std::vector<Installation> zweigeIn(std::string_view p) {
  std::vector<Installation> aus;
  for (auto zweig : zweigOrdner) {
    auto wurzel = verbinden(p, {zweig});
    if (auto addOns = addOnsIn(wurzel); istOrdner(addOns)) {
      aus.push_back(selbstGewaehlt(wurzel, addOns));
    }
  }
  return aus;
}

bool istLeerzeichen(char c) {
  // Space plus the ASCII controls from tab through carriage return (9 to 13).
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view getrimmt(std::string_view text) {
  while (!text.empty() && istLeerzeichen(text.front())) text.remove_prefix(1);
  while (!text.empty() && istLeerzeichen(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string Installation::Spiel() const {
  const auto name = kleinAscii(letzterTeil(Wurzel));
  // Matching is by prefix on the lowercased last path part. So _CLASSIC_ERA_ gives classic and
  // _Forever_Test gives forever; anything else, including an empty root, is retail.
  if (name.starts_with("_forever")) return "forever";
  if (name.starts_with("_classic") || name.starts_with("_anniversary")) return "classic";
  return "retail";
}

std::filesystem::path Installation::kontenOrdner() const {
  return basis::PfadAusUtf8(verbinden(Wurzel, {"WTF", "Account"}));
}

std::string registryOrdner(std::string_view wert) {
  if (wert.empty()) return {};
  auto ordner = saeubern(wert, PfadStil::Windows);
  // A value ending in a branch folder, in any letter case, is cut back to the game folder. For
  // example, C:/Games/WoW/_Classic_Era_ becomes C:\Games\WoW, while _retail_x is not a branch and
  // stays.
  const auto letzter = kleinAscii(letzterTeil(ordner, PfadStil::Windows));
  for (auto zweig : zweigOrdner) {
    if (letzter == zweig) return elternOrdner(ordner, PfadStil::Windows);
  }
  return ordner;
}

std::vector<std::string> produktDbOrdner(std::string_view inhalt) {
  std::vector<std::string> aus;
  while (true) {
    // When no NUL is left, substr(0, npos) takes the rest, so the final piece is checked before
    // the loop breaks.
    const auto ende = inhalt.find('\0');
    const auto stueck = getrimmt(inhalt.substr(0, ende));
    if (stueck.find_first_of("/\\") != std::string_view::npos &&
        kleinAscii(stueck).find("world of warcraft") != std::string::npos) {
      aus.push_back(saeubern(stueck, PfadStil::Windows));
    }
    if (ende == std::string_view::npos) break;
    inhalt.remove_prefix(ende + 1);
  }
  return aus;
}

std::vector<Installation> findenAus(const std::vector<Kandidat>& kandidaten) {
  std::set<std::string> gesehen;
  std::vector<Installation> aus;
  for (const auto& [ordner, woher] : kandidaten) {
    // A relative folder would depend on the working directory, and AddOns must be a full path.
    if (ordner.empty() || !istAbsolut(ordner)) continue;
    for (auto zweig : zweigOrdner) {
      auto wurzel = verbinden(ordner, {zweig});
      auto addOns = addOnsIn(wurzel);
      // The seen key is recorded only for existing AddOns folders, so a missing branch does not
      // block a later candidate. A repeat keeps the label of its first candidate.
      if (!istOrdner(addOns) || !gesehen.insert(normalisiert(addOns)).second) continue;
      aus.push_back({std::move(wurzel), std::move(addOns), std::string(woher)});
    }
  }
  return aus;
}

std::vector<Installation> Finden() {
  std::vector<Kandidat> kandidaten;
  for (auto& ordner : ausRegistry()) kandidaten.push_back({std::move(ordner), ausRegistryText});
  for (auto& ordner : ausBattleNet()) kandidaten.push_back({std::move(ordner), ausBattleNetText});
  for (auto& ordner : ueblicheOrdner()) {
    kandidaten.push_back({std::move(ordner), ueblicheAblageText});
  }
  return findenAus(kandidaten);
}

std::optional<Installation> Pruefen(std::string_view pfad) {
  const auto p = saeubern(pfad);
  // A relative path would be looked up from wherever the program was started.
  if (!istAbsolut(p)) return std::nullopt;
  // The order decides ties: first the folder as a branch itself, then its branches (the first in
  // zweigOrdner order), then an AddOns folder whose grandparent becomes the root. The name
  // comparison is exact, so a folder named addons is refused.
  if (auto addOns = addOnsIn(p); istOrdner(addOns)) return selbstGewaehlt(p, addOns);
  if (auto zweige = zweigeIn(p); !zweige.empty()) return zweige.front();
  if (letzterTeil(p) == "AddOns" && istOrdner(p)) {
    return selbstGewaehlt(elternOrdner(elternOrdner(p)), p);
  }
  return std::nullopt;
}

std::vector<Installation> PruefenAlle(std::string_view pfad) {
  auto einzeln = Pruefen(pfad);
  // Pruefen acts as the gate: a relative path or an unrecognised folder yields an empty list.
  if (!einzeln) return {};
  auto zweige = zweigeIn(saeubern(pfad));
  if (!zweige.empty()) return zweige;
  return {*einzeln};
}

}  // namespace wow
