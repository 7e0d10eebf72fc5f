// The status answer, a typed game folder, and which installation is the chosen one.
#include "basis/datei.h"
#include "oberflaeche/antwort.h"
#include "oberflaeche/app.h"
#include "oberflaeche/schalter.h"
#include "wow/pfad.h"

namespace oberflaeche {

namespace {

using basis::json::Karte;

struct OrdnerAnfrage {
  std::string Pfad;
};

bool JsonLesen(const basis::json::Felder& f, OrdnerAnfrage& a) {
  return f.Feld("pfad", a.Pfad);
}

Karte installationsAnsicht(const wow::Installation& installation) {
  return {{"zweig", wow::letzterTeil(installation.Wurzel)},
          {"addons", installation.AddOns},
          {"woher", installation.Woher}};
}

Karte liste(const std::vector<std::string>& texte) {
  Karte aus = Karte::array();
  for (const auto& text : texte) aus.push_back(text);
  return aus;
}

std::string ablage() {
  auto pfad = einstellungen::datei();
  return pfad ? basis::Utf8(*pfad) : "unbekannt";
}

}  // namespace

void App::stand(const Anfrage&, Antwort& antwort) {
  std::vector<wow::Installation> bekannt;
  {
    // Discovery runs under the lock, so concurrent first requests wait for one search and share
    // its result. While it finds nothing the list stays absent and the next request searches
    // again.
    std::lock_guard sperre(mu);
    if (!installationen) {
      if (auto gefunden = wow::Finden(); !gefunden.empty()) installationen = std::move(gefunden);
    }
    if (installationen) bekannt = *installationen;
  }
  Karte ansichten = Karte::array();
  for (const auto& installation : bekannt) ansichten.push_back(installationsAnsicht(installation));

  bool mitSchluessel;
  {
    std::lock_guard sperre(mu);
    mitSchluessel = !werte.Schluessel.empty();
  }
  einstellungen::Werte kopie;
  {
    std::lock_guard sperre(mu);
    kopie.AddOns = werte.AddOns;
    kopie.Entfernt = werte.Entfernt;
    kopie.QuenvarPakete = werte.QuenvarPakete;
    kopie.Messwerte = werte.Messwerte;
    kopie.Talente = werte.Talente;
    kopie.Zauberbuch = werte.Zauberbuch;
    kopie.Quenvar = werte.Quenvar;
    kopie.Notizen = werte.Notizen;
    kopie.Raid = werte.Raid;
  }
  // The watcher's status is read with App::mu released: it takes the watcher's lock first.
  antworten(antwort, {{"app", Fassung},
                      {"installationen", std::move(ansichten)},
                      {"schluessel", mitSchluessel},
                      {"ablage", ablage()},
                      {"gewaehlt", kopie.AddOns},
                      {"wache", alsJson(wache->Stand())},
                      {"entfernt", liste(kopie.Entfernt)},
                      {"mitgeben", mitgebenAnsicht(kopie)},
                      {"quenvarPakete", liste(kopie.QuenvarPakete)}});
}

void App::ordner(const Anfrage& anfrage, Antwort& antwort) {
  auto gelesen = anfrageLesen<OrdnerAnfrage>(anfrage, antwort);
  if (!gelesen) return;
  auto gefunden = wow::PruefenAlle(gelesen->Pfad);
  if (gefunden.empty()) {
    fehlerAntworten(antwort,
                    "Dort liegt keine Spielinstallation. Gesucht wird ein Ordner, in dem _retail_ "
                    "oder _forever_ steht, oder der Ordner Interface\\AddOns selbst.");
    return;
  }
  {
    // The typed ones first, then every known one that is not among them, in its old order.
    std::lock_guard sperre(mu);
    auto neu = gefunden;
    for (auto& alt : installationen ? *installationen : std::vector<wow::Installation>{}) {
      bool doppelt = std::any_of(gefunden.begin(), gefunden.end(),
                                 [&](const auto& g) { return g.AddOns == alt.AddOns; });
      if (!doppelt) neu.push_back(std::move(alt));
    }
    installationen = std::move(neu);
  }
  antworten(antwort, {{"addons", gefunden.front().AddOns}});
}

std::optional<wow::Installation> App::gewaehlteInstallation() {
  std::lock_guard sperre(mu);
  if (werte.AddOns.empty() || !installationen) return std::nullopt;
  for (const auto& installation : *installationen) {
    if (installation.AddOns == werte.AddOns) return installation;
  }
  return std::nullopt;
}

std::vector<wow::Installation> App::andereInstallationen(const wow::Installation& ausser) {
  std::lock_guard sperre(mu);
  std::vector<wow::Installation> aus;
  if (!installationen) return aus;
  for (const auto& installation : *installationen) {
    if (installation.AddOns != ausser.AddOns) aus.push_back(installation);
  }
  return aus;
}

}  // namespace oberflaeche
