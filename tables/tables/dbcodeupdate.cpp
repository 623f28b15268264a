/*
 * Opens the code conversion table with the DBFCDX driver. When the compound index is missing, it
 * builds it first with two upper-cased orders, both in the bag "VK_CODE".
 */
#include "tables/dbcodeupdate.h"

#include "fennick/program_folder.h"
#include "tables/table_folder.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::tables {

using namespace tessarin::tables;

DBCODEUPDATE::DBCODEUPDATE() {
    const QString folder = tessarin::fennick::programFolder();
    const QString driver = QStringLiteral("DBFCDX");
    if (!fileExists(folder + QStringLiteral("VK_CODE.DBF"))) {
        return;
    }
    if (!fileExists(folder + QStringLiteral("VK_CODE.CDX"))) {
        // A separate temporary server builds the orders and is closed before this object opens the
        // table itself.
        dbGeneralDBServer table(folder + QStringLiteral("VK_CODE"), false, false, driver);
        if (table.Used()) {
            table.CreateOrder(QStringLiteral("CODE_JOP"), QStringLiteral("VK_CODE"),
                              QStringLiteral("UPPER(CODE_JOP)"));
            table.CreateOrder(QStringLiteral("CODE_14"), QStringLiteral("VK_CODE"),
                              QStringLiteral("UPPER(CODE_14)"));
            table.Close();
        }
    }
    // CODE_14 is selected only when opening succeeds. Otherwise the server stays without a table.
    if (Init(folder + QStringLiteral("VK_CODE"), true, false, driver)) {
        SetOrder(QStringLiteral("CODE_14"));
    }
}

} // namespace tessarin::tables
