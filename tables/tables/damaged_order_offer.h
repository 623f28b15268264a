#pragma once
#include "tables/tessarin_tables_export.h"

namespace tessarin::tables {

// What the program does when a walk finds an index whose entries no longer
// match the records (a key changed by a program without the index open, a
// write cut short): it says which index is damaged and offers to build it
// anew, as a missing index is built at start.

// Installs the offer for every data server; the program's initialise()
// calls it at start.
TESSARIN_TABLES_EXPORT void installDamagedOrderOffer();

} // namespace tessarin::tables
