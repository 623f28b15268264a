/*
 * Opens the layer-group table and numbers each appended group from the id counter. After every
 * successful opening, the index file is erased and its orders are built again.
 */
#include "catalogue/db_lg.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/id_counter.h"
#include "catalogue/table_frame.h"
#include "harrowin/db_auto_inc.h"

using tessarin::harrowin::dbAutoInc;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbLG::dbLG(QObject* parent) {
    setParent(parent);
    Init();
}

FieldList dbLG::Structure() {
    return {{QStringLiteral("LG_NR"), QStringLiteral("N"), 4, 0},
            {QStringLiteral("NAME"), QStringLiteral("C"), 30, 0}};
}

dbLG& dbLG::Init() {
    CREATEDBLAYGROUP();
    eraseProgramFile(QStringLiteral("LayGp.CDX")); // refused while another server holds it
    // The orders are built only after a successful opening, because createOrders works on this
    // open server.
    if (MyServer::Init(programFile(QStringLiteral("LayGp.DBF")), true, false, QStringLiteral("DBFCDX"))) {
        CHECKINDEX();
    }
    return *this;
}

bool dbLG::Append() {
    dbAutoInc* counter = idCounter();
    if (!MyServer::Append()) {
        return false;
    }
    // A group without its number would belong to no layer: it goes again.
    if (counter && !FieldPut("LG_NR", static_cast<double>(counter->NewID(QStringLiteral("LG"))))) {
        Refresh();
        Delete();
        return false;
    }
    return true;
}

void dbLG::CREATEDBLAYGROUP() {
    createTableIfMissing(QStringLiteral("LayGp.DBF"), Structure(), QStringLiteral("DBFCDX"));
}

void dbLG::CHECKINDEX() {
    // After the erase in Init, the file is absent unless another server kept it. NR sorts by
    // number, then name; NAME sorts the other way round.
    if (!programFileExists(QStringLiteral("LayGp.CDX"))) {
        createOrders(*this, QStringLiteral("LayGp.CDX"),
                     {{QStringLiteral("NR"), QStringLiteral("STR(LG_NR,4,0)+UPPER(NAME)")},
                      {QStringLiteral("NAME"), QStringLiteral("UPPER(NAME)+STR(LG_NR,4,0)")}});
    }
}

} // namespace tessarin::catalogue
