// The App's shared state beside the server: the settings, the chosen installation, the offer.
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>

#include "oberflaeche/app.h"

namespace oberflaeche {

void App::werteAendern(const std::function<void(einstellungen::Werte&)>& aendern) {
  std::scoped_lock sichern(sicherMu_);
  einstellungen::Werte kopie;
  {
    std::scoped_lock sperre(mu);
    aendern(werte);
    kopie = werte;
  }
  // The settings in memory are the truth; a file that cannot be written is caught up with at
  // the next change.
  (void)einstellungen::Sichern(std::move(kopie));
}

std::optional<wow::Installation> App::gewaehlteInstallation() {
  std::scoped_lock sperre(mu);
  if (werte.AddOns.empty() || !installationen) return std::nullopt;
  for (const auto& installation : *installationen) {
    if (installation.AddOns == werte.AddOns) return installation;
  }
  return std::nullopt;
}

std::vector<wow::Installation> App::andereInstallationen(const wow::Installation& installation) {
  std::scoped_lock sperre(mu);
  std::vector<wow::Installation> andere;
  if (!installationen) return andere;
  for (const auto& eine : *installationen) {
    if (eine.AddOns != installation.AddOns) andere.push_back(eine);
  }
  return andere;
}

void App::angebotMerken(const std::vector<quelle::Paket>& katalog) {
  std::scoped_lock sperre(mu);
  for (const auto& paket : katalog) angebot[paket.Ordner] = paket.Name;
}

void App::eingespieltMerken(const wow::Installation& installation, std::string_view ordner) {
  werteAendern([&](einstellungen::Werte& w) {
    w.AddOns = installation.AddOns;
    w.WiederDa(ordner);
  });
}

std::string App::jetzt() {
  return fmt::format("{:%H:%M}", fmt::localtime(std::time(nullptr)));
}

}  // namespace oberflaeche
