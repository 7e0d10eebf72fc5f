// Deleting everything the game and this program stored for one addon.
#pragma once

#include "basis/fehler.h"
#include "wow/finden.h"

namespace wow {

// What Installation::DatenLoeschen did: the files removed or emptied, also when it stopped
// at a failure, and that failure.
struct Loeschung {
  int Anzahl = 0;
  basis::Ergebnis<void> Ausgang;
};

}  // namespace wow
