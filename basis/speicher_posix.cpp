#include <sys/mman.h>

#include <cstdint>

#include "basis/speicher.h"

namespace basis {

void GrosseSeitenErbitten(void* anfang, std::size_t groesse) {
  constexpr std::uintptr_t seite = std::uintptr_t(2) << 20;
  auto von = (reinterpret_cast<std::uintptr_t>(anfang) + seite - 1) & ~(seite - 1);
  auto bis = (reinterpret_cast<std::uintptr_t>(anfang) + groesse) & ~(seite - 1);
  // Only a hint: where large pages are switched off the call fails and nothing changes.
  if (bis > von) ::madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
}

}  // namespace basis
