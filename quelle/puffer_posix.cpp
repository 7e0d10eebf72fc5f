#include <sys/mman.h>

#include <cstdint>

#include "quelle/puffer.h"

namespace quelle {

namespace {

constexpr std::size_t AbHier = std::size_t(4) << 20;  // smaller buffers are not worth a call

}  // namespace

void pufferReservieren(std::string& puffer, std::size_t groesse) {
  if (groesse <= puffer.capacity()) return;
  puffer.reserve(groesse);
  if (groesse < AbHier) return;
  // Only whole pages that belong to the buffer alone are advised.
  const std::uintptr_t seite = 4096;
  auto anfang = reinterpret_cast<std::uintptr_t>(puffer.data());
  std::uintptr_t von = (anfang + seite - 1) & ~(seite - 1);
  std::uintptr_t bis = (anfang + puffer.capacity()) & ~(seite - 1);
  if (bis <= von) return;
  // Both are hints: a kernel without them leaves the memory as it was.
  madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  madvise(reinterpret_cast<void*>(von), bis - von, MADV_POPULATE_WRITE);
#endif
}

}  // namespace quelle
