// The settings the page switches: what a sync carries, and the watcher.
#pragma once

#include "basis/json.h"
#include "einstellungen/speicher.h"

namespace oberflaeche {

// The six sync switches as the page reads them, each true when the setting is absent.
basis::json::Karte mitgebenAnsicht(const einstellungen::Werte& werte);

}  // namespace oberflaeche
