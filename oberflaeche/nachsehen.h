// The watcher's look: fetch the guild's catalogue, bring outdated packages up to date in every
// known installation and missing mandatory ones into the chosen installation.
#pragma once

#include <string>
#include <vector>

#include "basis/frist.h"
#include "einstellungen/speicher.h"
#include "oberflaeche/app.h"
#include "quelle/server.h"
#include "wow/finden.h"

namespace oberflaeche {

// Whether a package pass may install a package that is not there yet (mandatory ones only).
enum class Erstinstallation { erlaubt, nicht };

// What one package pass did: "Name 1.3" or "Name von 1.2 auf 1.3" per installed package, and
// the names of packages that could not be installed, each in catalogue order.
struct Durchgang {
  std::vector<std::string> eingespielt;
  std::vector<std::string> fehlgeschlagen;
};

// One pass over the catalogue for one installation. Skips removed packages, packages for other
// branches, current ones and, unless allowed, missing ones; one failing package does not stop
// the pass.
Durchgang gildenAddons(const quelle::Client& quelle, const basis::Frist& frist,
                       const wow::Installation& installation, const einstellungen::Werte& werte,
                       const std::vector<quelle::Paket>& katalog, Erstinstallation erst);

// The texts a look leaves for the page.
struct Nachgesehen {
  std::string zuletzt;  // local time of the look, "HH:MM"
  std::string meldung;
  std::string fehler;
};

// One whole look with its own 300-second deadline. Reads the App only in short sections and
// changes nothing but its offer; never touches the settings.
Nachgesehen nachsehen(App& app);

}  // namespace oberflaeche
