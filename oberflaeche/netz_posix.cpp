/*
 * POSIX sockets report failures through errno, returned as a generic-category code.
 */
#include <cerrno>

#include "oberflaeche/netz.h"

namespace oberflaeche {

std::error_code letzterNetzFehler() {
  return {errno, std::generic_category()};
}

}  // namespace oberflaeche
