#include "testhilfe/umgebung.h"

#include "basis/datei.h"

namespace testhilfe {

KonfigOrdner::KonfigOrdner() {
  UmgebungSetzen("XDG_CONFIG_HOME", basis::Utf8(ordner_.Pfad()));
  UmgebungSetzen("APPDATA", basis::Utf8(ordner_.Pfad()));
}

KonfigOrdner::~KonfigOrdner() {
  UmgebungSetzen("XDG_CONFIG_HOME", "");
  UmgebungSetzen("APPDATA", "");
}

}  // namespace testhilfe
