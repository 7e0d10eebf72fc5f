#include "einstellungen/fremd_test.h"
#include "einstellungen/plattform.h"
#include "testhilfe/umgebung.h"

namespace einstellungen {

// Protected under another configuration folder, so under another per-user key file. Leaves the
// configuration folder unset: the caller sets up its own afterwards.
std::string fremdGeschuetzt() {
  testhilfe::KonfigOrdner anderer;
  return schuetzen("fremder").value();
}

}  // namespace einstellungen
