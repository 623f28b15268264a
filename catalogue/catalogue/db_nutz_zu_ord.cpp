/*
 * Opens the land-use assignment table only when it exists in the program folder. It then attaches
 * the table's index, building it first if absent.
 */
#include "catalogue/db_nutz_zu_ord.h"

#include "catalogue/catalogue_files.h"

using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbNutzZuOrd::dbNutzZuOrd(QObject* parent) {
    setParent(parent);
    Init();
}

dbNutzZuOrd& dbNutzZuOrd::Init() {
    // Status records whether the file exists, not whether the opening succeeded.
    status_ = programFileExists(QStringLiteral("NutzZuOr.DBF"));
    if (status_ &&
        MyServer::Init(programFile(QStringLiteral("NutzZuOr.DBF")), true, false, QStringLiteral("DBFNTX"))) {
        CHKINDEX();
    }
    return *this;
}

void dbNutzZuOrd::CHKINDEX() {
    const QString indexFile = programFile(QStringLiteral("NUTZZUOR.NTX"));
    if (!programFileExists(QStringLiteral("NUTZZUOR.NTX"))) {
        CreateIndex(indexFile, QStringLiteral("UPPER(NUTZUNG)"));
    }
    SetIndex(indexFile);
}

} // namespace tessarin::catalogue
