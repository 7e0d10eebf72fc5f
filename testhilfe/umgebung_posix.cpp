/*
 * Sets or removes an environment variable of this process with setenv and unsetenv.
 */
#include <cstdlib>

#include "testhilfe/umgebung.h"

namespace testhilfe {

void UmgebungSetzen(const std::string& name, const std::string& wert) {
  // Empty means removal, so a variable cannot be set to an empty string here.
  if (wert.empty()) {
    ::unsetenv(name.c_str());
  } else {
    ::setenv(name.c_str(), wert.c_str(), 1);
  }
}

}  // namespace testhilfe
