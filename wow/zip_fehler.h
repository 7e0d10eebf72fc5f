// The words for libzip's errors that a player may get to read.
#pragma once

#include <zip.h>

#include <string>

namespace wow {

// A short German text for the errors a damaged or foreign package causes, libzip's own
// (English) text for the rest.
std::string zipFehlerText(zip_error_t* fehler);
std::string zipFehlerText(int code);

}  // namespace wow
