// One look of the watcher.
#include "oberflaeche/app.h"
#include "oberflaeche/waechter.h"

namespace oberflaeche {

void waechter::einmalNachsehen() {
  // Without a chosen installation there is nothing to keep current, and no call goes out.
  auto gewaehlt = app.gewaehlteInstallation();
  if (!gewaehlt) {
    merken({.Zuletzt = jetzt(), .Meldung = "Noch kein Spielordner gewählt."});
    return;
  }
  // FIXME: the look itself is not built yet: fetch the catalogue under a 300-second deadline,
  // remember the offer, update outdated packages in every installation and install missing
  // mandatory ones in the chosen one, check ClassCodex, and build the status texts. Until then
  // a look with a chosen installation records only its time.
  merken({.Zuletzt = jetzt()});
}

}  // namespace oberflaeche
