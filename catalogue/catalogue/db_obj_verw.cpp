/*
 * Serves the current profile's designation table. Init takes the profile name, calls
 * CHKSTRUCFROMDIC with VKRX, and opens the table with its CODE_NR order. Delete blanks records and
 * Append reuses them, matched on the recycled key field.
 */
#include "catalogue/db_obj_verw.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/get_current_profile.h"
#include "catalogue/record_recycling.h"
#include "gui/message_service.h"

using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

dbObjVerw::dbObjVerw(QObject* parent) {
    setParent(parent);
    // Set before Init so that the recycling in Delete and Append knows which field identifies a
    // record.
    SetIdentifyingFields({recycledKeyField});
    Init();
}

dbObjVerw& dbObjVerw::Init() {
    tableName_ = GetCurrentProfile();
    CHKSTRUCFROMDIC(tableName_, QString(), QStringLiteral("VKRX"));
    if (programFileExists(tableName_ + QStringLiteral(".DBF"))) {
        if (MyServer::Init(programFile(tableName_ + QStringLiteral(".DBF")), true, false,
                           QStringLiteral("DBFCDX"))) {
            CHECKINDEX();
        }
    } else {
        tessarin::gui::MessageService::instance().warning(
            QStringLiteral("SYSTEMFEHLER"), tableName_ + QStringLiteral(".DBF nicht gefunden!"));
    }
    return *this;
}

void dbObjVerw::CHECKINDEX() {
    if (!Used()) {
        return;
    }
    const QString indexFile = programFile(tableName_ + QStringLiteral(".CDX"));
    // A new file is built on upper(code_nr) and detached. The common path below then attaches it,
    // so new and existing files are selected the same way.
    if (!programFileExists(tableName_ + QStringLiteral(".CDX"))) {
        CreateOrder(QStringLiteral("CODE_NR"), indexFile, QStringLiteral("upper(code_nr)"));
        ClearIndex();
    }
    if (SetIndex(indexFile)) {
        SetOrder(QStringLiteral("CODE_NR"));
    }
}

bool dbObjVerw::Delete() {
    return blankAndDelete(*this, [this] { return MyServer::Delete(); });
}

bool dbObjVerw::Append() {
    return recycleOrAppend(*this, [this] { return MyServer::Append(); });
}

bool dbObjVerw::Notify(int kind, const QVariant&) {
    const bool answer = MyServer::Notify(kind);
    // The base Notify runs first and its answer is returned unchanged. Only kind -1 calls the
    // owner's CHKPBSAVE, and only when the owner has that method.
    if (kind == -1 && owner_ && owner_->metaObject()->indexOfMethod("CHKPBSAVE()") >= 0) {
        QMetaObject::invokeMethod(owner_, "CHKPBSAVE", Qt::DirectConnection);
    }
    return answer;
}

} // namespace tessarin::catalogue
