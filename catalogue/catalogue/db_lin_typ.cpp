/*
 * Opens the line-type table with the single-index driver. When the table is missing, it tells the
 * user and then creates it empty. It then attaches two separate index files.
 */
#include "catalogue/db_lin_typ.h"

#include "catalogue/catalogue_files.h"
#include "gui/message_service.h"

using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbLinTyp::dbLinTyp(QObject* parent) {
    setParent(parent);
    Init();
}

FieldList dbLinTyp::Structure() {
    return {{QStringLiteral("NR"), QStringLiteral("N"), 4, 0},
            {QStringLiteral("LTYP"), QStringLiteral("C"), 80, 0},
            {QStringLiteral("LINDAT"), QStringLiteral("C"), 50, 0}};
}

dbLinTyp& dbLinTyp::Init() {
    if (!programFileExists(QStringLiteral("LINTYP.DBF"))) {
        tessarin::gui::MessageService::instance().information(
            QStringLiteral("Linientyp-Informationen"),
            QStringLiteral("Ich erstelle jetzt die Linientyp-Informationen.\r\n") +
                QStringLiteral("Je nach Anzahl der in AutoCAD Map gespeicherten Linientypen und Ihrer "
                               "PC-Ausrüstung kann dies einige Zeit in Anspruch nehmen!"));
        CREATELTYP();
    }
    // The indexes are checked only after a successful opening, because CHKINDEX creates and
    // attaches them on this server.
    if (MyServer::Init(programFile(QStringLiteral("LINTYP.DBF")), true, false, QStringLiteral("DBFNTX"))) {
        CHKINDEX();
    }
    return *this;
}

void dbLinTyp::CREATELTYP() {
    CreateTable(programFile(QStringLiteral("LINTYP.DBF")), Structure(), QStringLiteral("DBFNTX"));
}

void dbLinTyp::CHKINDEX() {
    const QString byNumber = programFile(QStringLiteral("LINTYP.NTX"));
    const QString byName = programFile(QStringLiteral("LINTYPN.NTX"));
    // If either file is missing, both are rebuilt together, so the pair always describes the same
    // table.
    if (!programFileExists(QStringLiteral("LINTYP.NTX")) ||
        !programFileExists(QStringLiteral("LINTYPN.NTX"))) {
        CreateIndex(byNumber, QStringLiteral("STR(NR,4,0)"));
        CreateIndex(byName, QStringLiteral("UPPER(LINDAT)+UPPER(LTYP)"));
    }
    // Drops any attached index so each file is attached exactly once, in this order. Order 1 is
    // therefore LINTYP.NTX, with keys such as "  12" for NR 12.
    ClearIndex();
    SetIndex(byNumber);
    SetIndex(byName);
    SetOrder(1);
}

} // namespace tessarin::catalogue
