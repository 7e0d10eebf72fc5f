/*
 * Scoped environment changes: UmgebungWert restores one variable afterwards, and KonfigOrdner
 * points both configuration variables at a temporary folder.
 */
#include "testhilfe/umgebung.h"

#include <cstdlib>

#include "basis/datei.h"

namespace testhilfe {

UmgebungWert::UmgebungWert(std::string name, const std::string& wert) : name_(std::move(name)) {
  if (const char* vorher = std::getenv(name_.c_str())) vorher_ = vorher;
  UmgebungSetzen(name_, wert);
}

UmgebungWert::~UmgebungWert() {
  // A variable that was absent before is removed again, since an empty value means removal.
  UmgebungSetzen(name_, vorher_.value_or(""));
}

KonfigOrdner::KonfigOrdner() {
  UmgebungSetzen("XDG_CONFIG_HOME", basis::Utf8(ordner_.Pfad()));
  UmgebungSetzen("APPDATA", basis::Utf8(ordner_.Pfad()));
}

KonfigOrdner::~KonfigOrdner() {
  // Both variables are removed rather than restored, and this runs before ordner_ deletes the
  // folder.
  UmgebungSetzen("XDG_CONFIG_HOME", "");
  UmgebungSetzen("APPDATA", "");
}

}  // namespace testhilfe
