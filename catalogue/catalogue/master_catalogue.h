#pragma once
// The master catalogue "VKRX.DBF" of the program folder, from which the
// standard profile's catalogue is copied and which the catalogue update
// reads. Its index file holds the orders of the dictionary entry "VKRX".
// The profiles' catalogues build a missing index file as their table class
// opens them; the master has no such class, so the start builds it here.
#include "catalogue/quarnel_export.h"

namespace tessarin::catalogue {

// Builds the master's index file when the master is there without it.
// True when nothing was missing or the index file was built.
QUARNEL_EXPORT bool buildMissingMasterIndex();

} // namespace tessarin::catalogue
