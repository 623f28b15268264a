/*
 * Opens the object profile table with the single-index driver. When the file is absent, it first
 * creates it empty from Structure. No index is attached.
 */
#include "catalogue/db_obj_prof.h"

#include "catalogue/catalogue_files.h"

using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbObjProf::dbObjProf(QObject* parent) {
    setParent(parent);
    Init();
}

// INFO is a memo field; its length of 10 is the width of the block pointer stored in the dbf
// record.
FieldList dbObjProf::Structure() {
    return {{QStringLiteral("NR"), QStringLiteral("N"), 4, 0},
            {QStringLiteral("NAME"), QStringLiteral("C"), 80, 0},
            {QStringLiteral("DATEI"), QStringLiteral("C"), 10, 0},
            {QStringLiteral("INFO"), QStringLiteral("M"), 10, 0}};
}

dbObjProf& dbObjProf::Init() {
    if (!programFileExists(QStringLiteral("OBJPROF.DBF"))) {
        CREATEOBJPROF();
    }
    // The table has a DBT memo file, which the single-index driver reads.
    MyServer::Init(programFile(QStringLiteral("ObjProf.DBF")), true, false, QStringLiteral("DBFNTX"));
    return *this;
}

dbObjProf& dbObjProf::CREATEOBJPROF() {
    CreateTable(programFile(QStringLiteral("ObjProf.DBF")), Structure(), QStringLiteral("DBFNTX"));
    return *this;
}

} // namespace tessarin::catalogue
