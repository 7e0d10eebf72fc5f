// Storing the files delivered to the sequence addon DIDODa ("Library.lua") and the package
// addon Quenvar ("Data/App.lua"); the texts come from LibraryBauen and QuenvarPaketeBauen
// (lua.h). Both are operations of Installation (finden.h).
#pragma once

#include "wow/finden.h"
