/*
 * Opens the layer-member table together with a dbLG of its own, and Append and Layergruppe read
 * that object's current group. The opening_ flag stops the base opening's own close from shutting
 * the group table that Init has just made. Otherwise Close shuts both tables.
 */
#include "catalogue/db_lgi.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/table_frame.h"

using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbLGI::dbLGI(QObject* parent) {
    setParent(parent);
    Init();
}

FieldList dbLGI::Structure() {
    return {{QStringLiteral("LG_NR"), QStringLiteral("N"), 4, 0},
            {QStringLiteral("LAYER"), QStringLiteral("C"), 50, 0}};
}

dbLGI& dbLGI::Init() {
    // A second Init closes and deletes the earlier group object first. QPointer becomes null if
    // that object is destroyed elsewhere, so the check never touches a dead one.
    if (groups_) {
        groups_->Close();
        delete groups_;
    }
    groups_ = new dbLG(this);
    CREATEDBLGI();
    eraseProgramFile(QStringLiteral("LayGPI.CDX")); // refused while another server holds it
    // The opening closes what was open first: only its own table, not the
    // group table just made.
    opening_ = true;
    const bool opened =
        MyServer::Init(programFile(QStringLiteral("LayGPI.DBF")), true, false, QStringLiteral("DBFCDX"));
    opening_ = false;
    if (opened) {
        CHECKINDEX();
    }
    return *this;
}

bool dbLGI::Close() {
    if (groups_ && !opening_) {
        groups_->Close();
    }
    return MyServer::Close();
}

QString dbLGI::Layergruppe() const {
    if (!groups_) {
        return QString();
    }
    QString name = groups_->FieldGet("NAME").toString();
    // Character fields come padded to their width, for example "Walls" plus 25 blanks in the
    // 30-character NAME. Only trailing blanks are chopped; leading ones stay.
    while (name.endsWith(QLatin1Char(' '))) {
        name.chop(1);
    }
    return name;
}

bool dbLGI::Append() {
    if (!MyServer::Append()) {
        return false;
    }
    // A member without its group's number would belong to none: it goes again.
    if (groups_ && !FieldPut("LG_NR", groups_->FieldGet("LG_NR"))) {
        Refresh();
        Delete();
        return false;
    }
    return true;
}

void dbLGI::CREATEDBLGI() {
    createTableIfMissing(QStringLiteral("LayGPI.DBF"), Structure(), QStringLiteral("DBFCDX"));
}

void dbLGI::CHECKINDEX() {
    if (!programFileExists(QStringLiteral("LayGPI.CDX"))) {
        createOrders(*this, QStringLiteral("LayGPI.CDX"),
                     {{QStringLiteral("NR"), QStringLiteral("STR(LG_NR,4,0)+UPPER(LAYER)")},
                      {QStringLiteral("NAME"), QStringLiteral("UPPER(LAYER)+STR(LG_NR,4,0)")}});
    }
}

} // namespace tessarin::catalogue
