/*
 * Makes sure the project table and both of its NTX index files exist in the program folder, using
 * the DBFNTX driver. It returns FALSE if creating the table fails.
 */
#include "tables/chk_projekt_db.h"

#include "fennick/program_folder.h"
#include "harrowin/my_server.h"
#include "tables/pm_db_px.h"
#include "tables/table_folder.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;

namespace tessarin::tables {

using namespace tessarin::tables;

bool CHKPROJEKTDB() {
    const QString folder = tessarin::fennick::programFolder();
    bool created = false;
    if (!fileExists(folder + QStringLiteral("PROJEKTE.DBF"))) {
        if (!dbGeneralDBServer::CreateTable(folder + QStringLiteral("PROJEKTE.DBF"), projectTableFields(),
                                            QStringLiteral("DBFNTX"))) {
            return false;
        }
        created = true;
    }
    bool indexed = true;
    // Both index files are rebuilt when the table is new or when either file is missing.
    if (created || !fileExists(folder + QStringLiteral("PROJEKTE.NTX")) ||
        !fileExists(folder + QStringLiteral("PROJ_NR.NTX"))) {
        // Both files are always built together.
        MyServer table(folder + QStringLiteral("PROJEKTE"));
        // The `&&` chain short-circuits. A table that did not open builds no index, and the second
        // index is attempted only after the first succeeds.
        indexed = table.Used() &&
                  table.CreateIndex(folder + QStringLiteral("PROJEKTE"), QStringLiteral("UPPER(NAME)")) &&
                  table.CreateIndex(folder + QStringLiteral("PROJ_NR"), QStringLiteral("STR(P_NR,8,0)"));
        table.Close();
    }
    // Checks once more that the DBF is on disk after any index work.
    return indexed && fileExists(folder + QStringLiteral("PROJEKTE.DBF"));
}

} // namespace tessarin::tables
