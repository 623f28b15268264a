/*
 * Makes sure the drawing table and its NTX index exist in the program folder, creating them with
 * the DBFNTX driver.
 */
#include "tables/chk_zeichnungs_db.h"

#include "fennick/program_folder.h"
#include "harrowin/my_server.h"
#include "tables/table_folder.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::tables {

// Each entry is name, type, length and decimals. "M" is a memo field and "D" a date of length 8.
FieldList drawingTableFields() {
    return {{"P_NR", "N", 8, 0},      {"Z_NAME", "C", 100, 0}, {"D_ERSTELL", "D", 8, 0},
            {"T_ERSTELL", "C", 8, 0}, {"D_BEARB", "D", 8, 0},  {"T_BEARB", "C", 8, 0},
            {"ZINFO", "M", 10, 0}};
}

using namespace tessarin::tables;

bool CHKZEICHNUNGSDB() {
    const QString folder = tessarin::fennick::programFolder();
    bool created = false;
    if (!fileExists(folder + QStringLiteral("ZEICHN.DBF"))) {
        // If CreateTable fails, created stays false, and the index below is built only when its
        // file is missing.
        created = dbGeneralDBServer::CreateTable(folder + QStringLiteral("ZEICHN.DBF"), drawingTableFields(),
                                                 QStringLiteral("DBFNTX"));
    }
    if (created || !fileExists(folder + QStringLiteral("ZEICHN.NTX"))) {
        MyServer table(folder + QStringLiteral("ZEICHN"));
        if (table.Used()) {
            table.CreateIndex(folder + QStringLiteral("ZEICHN"), QString::fromLatin1(kDrawingKey));
        }
        table.Close();
    }
    // Returns TRUE whatever happened above.
    return true;
}

} // namespace tessarin::tables
