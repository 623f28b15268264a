/*
 * Opens the optional stadtbau table only when its file exists, and first builds a missing
 * Stadtbau.CDX, so that the sb_code order can be selected; status_ records whether the file was
 * found.
 */
#include "catalogue/db_stadtbau.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/table_frame.h"

using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbStadtbau::dbStadtbau(QObject* parent) {
    setParent(parent);
    Init();
}

dbStadtbau& dbStadtbau::Init() {
    status_ = programFileExists(QStringLiteral("stadtbau.DBF"));
    if (!status_) {
        return *this;
    }
    // The index is built on a temporary server before this one opens, and the index and order are
    // set only when the open succeeds.
    CHKINDEX();
    if (MyServer::Init(programFile(QStringLiteral("stadtbau.DBF")), true, false, QStringLiteral("DBFCDX"))) {
        SetIndex(programFile(QStringLiteral("Stadtbau.CDX")));
        SetOrder(QStringLiteral("sb_code"));
    }
    return *this;
}

void dbStadtbau::CHKINDEX() {
    buildMissingCompoundIndex(QStringLiteral("stadtbau.dbf"), QStringLiteral("Stadtbau.CDX"),
                              {{QStringLiteral("sb_code"), QStringLiteral("UPPER(SB_CODE)")}});
}

} // namespace tessarin::catalogue
