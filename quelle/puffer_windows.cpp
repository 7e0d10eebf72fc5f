/*
 * Only reserves capacity; no memory hint is given here.
 */
#include "quelle/puffer.h"

namespace quelle {

void pufferReservieren(std::string& puffer, std::size_t groesse) {
  if (groesse > puffer.capacity()) puffer.reserve(groesse);
}

}  // namespace quelle
