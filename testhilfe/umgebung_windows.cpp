// Windows: the wide environment, so a folder such as "C:\Users\Jürgen" survives the round trip.
#include <cstdlib>

#include "basis/system_windows.h"
#include "testhilfe/umgebung.h"

namespace testhilfe {

void UmgebungSetzen(const std::string& name, const std::string& wert) {
  // An empty value removes the variable (and _wputenv_s updates the process environment too).
  _wputenv_s(basis::Utf16(name).value().c_str(), basis::Utf16(wert).value().c_str());
}

}  // namespace testhilfe
