#include "basis/speicher.h"

namespace basis {

// Windows grows a fresh allocation without the per-page cost this hint avoids elsewhere.
void GrosseSeitenErbitten(void*, std::size_t) {}

}  // namespace basis
