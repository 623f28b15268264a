/*
 * Opens the drawing table with the DBFNTX driver, first creating it empty when it is missing, and
 * then attaches ZEICHN.NTX, building it from keyExpression when that file is absent. Init calls
 * CheckFile itself, so the constructor alone leaves both files present whenever creation and the
 * open succeed.
 */
#include "catalogue/db_zeichn.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/table_frame.h"

using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbZeichn::dbZeichn(QObject* parent) {
    setParent(parent);
    Init();
}

FieldList dbZeichn::Structure() {
    return {{QStringLiteral("P_NR"), QStringLiteral("N"), 8, 0},
            {QStringLiteral("Z_NAME"), QStringLiteral("C"), 100, 0},
            {QStringLiteral("D_ERSTELL"), QStringLiteral("D"), 8, 0},
            {QStringLiteral("T_ERSTELL"), QStringLiteral("C"), 8, 0},
            {QStringLiteral("D_BEARB"), QStringLiteral("D"), 8, 0},
            {QStringLiteral("T_BEARB"), QStringLiteral("C"), 8, 0},
            {QStringLiteral("ZINFO"), QStringLiteral("M"), 10, 0}};
}

QString dbZeichn::keyExpression() {
    // STR pads P_NR to 8 characters, so project 12 gives six blanks and then "12", followed by the
    // upper-cased drawing name and the edit date as eight digits.
    return QStringLiteral("STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)");
}

dbZeichn& dbZeichn::Init() {
    CheckFile();
    if (!MyServer::Init(programFile(QStringLiteral("ZEICHN.DBF")), true, false, QStringLiteral("DBFNTX"))) {
        return *this;
    }
    const QString indexFile = programFile(QStringLiteral("ZEICHN.NTX"));
    if (!programFileExists(QStringLiteral("ZEICHN.NTX"))) {
        // The freshly built index is cleared and then set again below, so a new index file and an
        // existing one reach SetIndex the same way.
        CreateIndex(indexFile, keyExpression());
        ClearIndex();
    }
    SetIndex(indexFile);
    return *this;
}

dbZeichn& dbZeichn::CheckFile() {
    createTableIfMissing(QStringLiteral("ZEICHN.DBF"), Structure(), QStringLiteral("DBFNTX"));
    return *this;
}

} // namespace tessarin::catalogue
