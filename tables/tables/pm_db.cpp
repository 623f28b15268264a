#include "tables/pm_db.h"

#include "fennick/program_folder.h"
#include "tables/table_folder.h"

namespace tessarin::tables {

// The project table is the program folder's, whichever folder is current.
PM_DB::PM_DB(const std::optional<QString>& table, std::optional<bool>, std::optional<bool>,
             const std::optional<QString>& driver)
    : PM_DB_PX(tessarin::fennick::programFolder(), table, true, false, driver) {}

} // namespace tessarin::tables
