// Room for a large answer body.
#pragma once

#include <cstddef>
#include <string>

namespace quelle {

// Reserves room for `groesse` bytes in `puffer` (never less than it has). For a large body the
// memory is prepared in one step where the system allows it, rather than by one page fault per
// page while the bytes arrive: that fault storm, not the network, would otherwise set the speed
// of a big download.
void pufferReservieren(std::string& puffer, std::size_t groesse);

}  // namespace quelle
