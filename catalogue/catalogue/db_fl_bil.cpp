/*
 * Opens the schema list in the program folder. Before opening, it creates the table from Structure
 * and the index file with its two orders when either file is missing.
 */
#include "catalogue/db_fl_bil.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/table_frame.h"

using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbFlBil::dbFlBil(QObject* parent) {
    setParent(parent);
    Init();
}

FieldList dbFlBil::Structure() {
    return {{QStringLiteral("BIL_NR"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("NAME"), QStringLiteral("C"), 20, 0}};
}

// Table and index are made before the opening, so the opening finds both files. BIL_NR keys are
// padded to three places, for example 7 as "  7", so they sort by number.
dbFlBil& dbFlBil::Init() {
    CREATEFLBIL();
    CHECKINDEX();
    MyServer::Init(programFile(QStringLiteral("FlBil.DBF")), true, false, QStringLiteral("DBFCDX"));
    return *this;
}

void dbFlBil::CREATEFLBIL() {
    createTableIfMissing(QStringLiteral("FlBil.DBF"), Structure(), QStringLiteral("DBFCDX"));
}

void dbFlBil::CHECKINDEX() {
    buildMissingCompoundIndex(QStringLiteral("FlBil.DBF"), QStringLiteral("FlBil.CDX"),
                              {{QStringLiteral("BIL_NR"), QStringLiteral("STR(BIL_NR,3,0)")},
                               {QStringLiteral("FlBilN"), QStringLiteral("UPPER(NAME)")}});
}

} // namespace tessarin::catalogue
