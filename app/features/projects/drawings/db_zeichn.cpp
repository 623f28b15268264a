#include "projects/drawings/db_zeichn.h"

#include "fennick/program_folder.h"
#include "tables/chk_zeichnungs_db.h"

#include <QFileInfo>

namespace tessarin::drawings {

namespace {

QString tableBase() {
    return tessarin::fennick::programFolder() + QStringLiteral("ZEICHN");
}

} // namespace

dbZeichn::dbZeichn() {
    // The pages change the current folder to the drawings folder while they
    // open drawings: the table is always the program folder's.
    if (!QFileInfo::exists(tableBase() + QStringLiteral(".DBF")) ||
        !QFileInfo::exists(tableBase() + QStringLiteral(".NTX"))) {
        tessarin::tables::CHKZEICHNUNGSDB();
    }
    if (Init(tableBase(), true, false, QStringLiteral("DBFNTX"))) {
        SetIndex(tableBase() + QStringLiteral(".NTX"));
    }
}

} // namespace tessarin::drawings
