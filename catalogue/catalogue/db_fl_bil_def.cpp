/*
 * Opens the schema-line table in the program folder. Before opening, it makes the table from
 * Structure and the compound index with its six orders when either is missing.
 */
#include "catalogue/db_fl_bil_def.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/table_frame.h"

using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbFlBilDef::dbFlBilDef(QObject* parent) {
    setParent(parent);
    Init();
}

FieldList dbFlBilDef::Structure() {
    return {{QStringLiteral("BIL_NR"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("EBENE"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("ART"), QStringLiteral("N"), 1, 0},
            {QStringLiteral("NAME"), QStringLiteral("C"), 150, 0},
            {QStringLiteral("CODE_NR"), QStringLiteral("C"), 10, 0},
            {QStringLiteral("PARENTCODE"), QStringLiteral("C"), 10, 0},
            {QStringLiteral("PARENTNAME"), QStringLiteral("C"), 150, 0}};
}

// Creation and indexing come first so that the shared opening finds both files.
dbFlBilDef& dbFlBilDef::Init() {
    CREATEFLBILDEF();
    CHECKINDEX();
    MyServer::Init(programFile(QStringLiteral("FlBilDef.DBF")), true, false, QStringLiteral("DBFCDX"));
    return *this;
}

void dbFlBilDef::CREATEFLBILDEF() {
    createTableIfMissing(QStringLiteral("FlBilDef.DBF"), Structure(), QStringLiteral("DBFCDX"));
}

// Every key starts with STR(BIL_NR,3,0), so each order keeps one schema's lines together. For
// example, schema 12 at level 3 gives the key " 12  3" in EBENE. The order CODE appends
// PARENTNAME, so one code under two parents gives two distinct keys.
void dbFlBilDef::CHECKINDEX() {
    buildMissingCompoundIndex(
        QStringLiteral("FlBilDef.DBF"), QStringLiteral("FlBilDef.CDX"),
        {{QStringLiteral("EBENE"), QStringLiteral("STR(BIL_NR,3,0)+STR(EBENE,3,0)")},
         {QStringLiteral("ART"), QStringLiteral("STR(BIL_NR,3,0)+STR(ART,1,0)")},
         {QStringLiteral("CODE"), QStringLiteral("STR(BIL_NR,3,0)+CODE_NR+PARENTNAME")},
         {QStringLiteral("NAME"), QStringLiteral("STR(BIL_NR,3,0)+UPPER(NAME)")},
         {QStringLiteral("PARENTCODE"), QStringLiteral("STR(BIL_NR,3,0)+PARENTCODE")},
         {QStringLiteral("PARENTNAME"), QStringLiteral("STR(BIL_NR,3,0)+UPPER(PARENTNAME)")}});
}

} // namespace tessarin::catalogue
