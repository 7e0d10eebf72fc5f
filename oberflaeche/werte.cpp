// The App's shared state beside the server: the settings, the chosen installation, the offer.
#include "oberflaeche/app.h"

namespace oberflaeche {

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

}  // namespace oberflaeche
