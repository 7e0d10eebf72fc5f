/*
 * Runs one check of the guild's add-ons. nachsehen copies the settings under the app's lock and
 * fetches the catalogue under a 300-second deadline. It then runs gildenAddons on the chosen
 * installation, where required packages may be installed for the first time, and on every other
 * installation, where packages are only updated. The results become one status with a message and
 * an error text. waechter::einmalNachsehen runs this pass and passes the status to merken.
 */
#include "oberflaeche/nachsehen.h"

#include <fmt/format.h>

#include <chrono>

#include "oberflaeche/waechter.h"
#include "wow/addon.h"
#include "wow/pfad.h"

namespace oberflaeche {

namespace {

using namespace std::chrono_literals;

// One deadline for the whole pass: the catalogue and every download share it through its child
// frist.
constexpr auto kBlickFrist = 300s;

std::string verbunden(const std::vector<std::string>& teile) {
  return fmt::format("{}", fmt::join(teile, ", "));
}

}  // namespace

Durchgang gildenAddons(const quelle::Client& quelle, const basis::Frist& frist,
                       const wow::Installation& installation, const einstellungen::Werte& werte,
                       const std::vector<quelle::Paket>& katalog, Erstinstallation erst) {
  Durchgang durchgang;
  for (const auto& paket : katalog) {
    // Packages the player removed and packages not made for this installation's game are skipped.
    if (werte.IstEntfernt(paket.Ordner) || !paket.Passt(installation.Spiel())) continue;
    // The folder name comes from the site: one that is not a plain folder name is never looked
    // up on disk, and it fails where it would have to be installed.
    bool sauber = wow::pruefeAddonOrdner(paket.Ordner).has_value();
    // A folder name that fails the check counts as not installed.
    auto vorher = sauber ? installation.LesenPaket(paket.Ordner) : wow::PaketStand{};
    // A package that is not installed is installed only if it is required and first installs are
    // allowed. In the other installations nothing new is ever installed.
    if (!vorher.installiert && !(paket.Pflicht && erst == Erstinstallation::erlaubt)) continue;
    // Any difference in version, even to an older one, leads to a new install.
    if (vorher.installiert && vorher.fassung == paket.Aktuell) continue;
    auto einspielen = [&]() -> basis::Ergebnis<void> {
      // Checked again so that an unsafe required package fails here and lands in fehlgeschlagen.
      if (auto geprueft = wow::pruefeAddonOrdner(paket.Ordner); !geprueft) return geprueft;
      auto zip = quelle.Paket(frist, paket.Laden);
      if (!zip) return std::unexpected(zip.error());
      return installation.EinspielenPaket(paket.Ordner, *zip);
    };
    // A failure records the package name and moves on to the next package.
    if (!einspielen()) {
      durchgang.fehlgeschlagen.push_back(paket.Name);
      continue;
    }
    auto nachher = installation.LesenPaket(paket.Ordner);
    // Examples: "Name von 1.0 auf 1.1" for an update, or "Name 1.1" for a first install.
    durchgang.eingespielt.push_back(
        vorher.installiert
            ? fmt::format("{} von {} auf {}", paket.Name, vorher.fassung, nachher.fassung)
            : fmt::format("{} {}", paket.Name, nachher.fassung));
  }
  return durchgang;
}

Nachgesehen nachsehen(App& app) {
  auto gewaehlt = app.gewaehlteInstallation();
  // Without a chosen installation the pass ends here, before any network call.
  if (!gewaehlt) return {jetzt(), "Noch kein Spielordner gewählt.", ""};
  auto frist = basis::Frist().Kind(kBlickFrist);
  einstellungen::Werte werte;
  {
    std::scoped_lock sperre(app.mu);
    werte = app.werte;
  }
  auto katalog = app.Quelle->Pakete(frist);
  Durchgang alle;
  // A failed or empty catalogue leaves alle empty, and nothing is installed.
  if (katalog && !katalog->empty()) {
    app.angebotMerken(*katalog);
    alle = gildenAddons(*app.Quelle, frist, *gewaehlt, werte, *katalog, Erstinstallation::erlaubt);
    for (const auto& andere : app.andereInstallationen(*gewaehlt)) {
      auto durchgang =
          gildenAddons(*app.Quelle, frist, andere, werte, *katalog, Erstinstallation::nicht);
      for (const auto& text : durchgang.eingespielt) {
        // Messages from other installations are marked with the last part of that installation's
        // path.
        alle.eingespielt.push_back(text + " in " + wow::letzterTeil(andere.Wurzel));
      }
      std::ranges::copy(durchgang.fehlgeschlagen, std::back_inserter(alle.fehlgeschlagen));
    }
  }
  // FIXME: check ClassCodex in the chosen and then every other installation
  // (classCodexNachsehen) once it exists: its message joins alle.eingespielt as it is, an error
  // adds "ClassCodex" to alle.fehlgeschlagen.

  Nachgesehen status{jetzt(), "", ""};
  // The first case that applies wins. "Alles ist aktuell." is set only when the catalogue arrived
  // and nothing failed; otherwise the message stays empty.
  if (!alle.eingespielt.empty()) {
    status.meldung = verbunden(alle.eingespielt) + " eingespielt. Wenn WoW läuft, tippe /reload.";
  } else if (katalog && katalog->empty()) {
    status.meldung = "Die Gildenseite bietet gerade nichts an.";
  } else if (katalog && alle.fehlgeschlagen.empty()) {
    status.meldung = "Alles ist aktuell.";
  }
  std::vector<std::string> fehler;
  if (!katalog) fehler.push_back("Die Gildenseite war nicht erreichbar.");
  if (!alle.fehlgeschlagen.empty()) {
    fehler.push_back(verbunden(alle.fehlgeschlagen) + ": ließ sich nicht einspielen.");
  }
  // The error sentences are joined with a space, for example "A, B: ließ sich nicht einspielen.".
  status.fehler = fmt::format("{}", fmt::join(fehler, " "));
  return status;
}

}  // namespace oberflaeche

namespace oberflaeche {

void waechter::einmalNachsehen() {
  auto gesehen = nachsehen(app);
  merken({.Zuletzt = gesehen.zuletzt, .Meldung = gesehen.meldung, .Fehler = gesehen.fehler});
}

}  // namespace oberflaeche
