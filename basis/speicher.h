// Memory hints for large buffers.
#pragma once

#include <cstddef>

namespace basis {

// Asks the system to back the untouched buffer [anfang, anfang + groesse) with large pages
// where it can. Filling a buffer of a hundred megabytes page by page costs tens of thousands of
// page faults, which on virtual machines takes far longer than reading the file itself.
void GrosseSeitenErbitten(void* anfang, std::size_t groesse);

}  // namespace basis
