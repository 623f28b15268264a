#pragma once
#include "tables/tessarin_tables_export.h"

namespace tessarin::tables {

// Makes sure the project table "PROJEKTE.DBF" and its index files
// "PROJEKTE.NTX" and "PROJ_NR.NTX" exist in the program folder.

// Creates the table when it is missing and builds both index files when
// either is missing or the table was just made. TRUE when the table exists
// and no index file that had to be built failed.
TESSARIN_TABLES_EXPORT bool CHKPROJEKTDB();

} // namespace tessarin::tables
