#pragma once
// The data server of the project table: always shared and read-write, on the
// program folder's "PROJEKTE.DBF" with both index files and the name order.
#include "tables/pm_db_px.h"
#include "tables/tessarin_tables_export.h"

namespace tessarin::tables {

class TESSARIN_TABLES_EXPORT PM_DB : public PM_DB_PX {
    Q_OBJECT

public:
    // Sharing and read-only are accepted and ignored: the table is always
    // opened shared and read-write.
    explicit PM_DB(const std::optional<QString>& table = {}, std::optional<bool> shared = {},
                   std::optional<bool> readOnly = {}, const std::optional<QString>& driver = {});
};

} // namespace tessarin::tables
