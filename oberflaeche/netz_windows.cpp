// Windows: Winsock keeps its own last error, apart from GetLastError and errno.
#include <winsock2.h>

#include "basis/system_windows.h"
#include "oberflaeche/netz.h"

namespace oberflaeche {

std::error_code letzterNetzFehler() {
  return basis::WindowsFehler(static_cast<unsigned long>(WSAGetLastError()));
}

}  // namespace oberflaeche
