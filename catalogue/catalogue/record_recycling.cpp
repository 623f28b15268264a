#include "catalogue/record_recycling.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

namespace {

bool blankCode(const MyServer& server) {
    return server.FieldGet(recycledKeyField).toString().trimmed().isEmpty();
}

// Takes the current record back when it is still deleted once its lock is
// held; another server may have recalled it in the meantime.
bool takeOver(MyServer& server) {
    const long recno = server.RecNo();
    if (!server.RLock(recno)) {
        return false;
    }
    server.GoTo(recno); // read it afresh under the lock
    const bool taken = server.Deleted() && blankCode(server) && server.RecallRecord();
    server.Unlock(recno);
    server.GoTo(recno);
    return taken;
}

} // namespace

bool recycleOrAppend(MyServer& server, const std::function<bool()>& plainAppend) {
    if (!server.Used()) {
        return false;
    }
    const bool hidden = dbGeneralDBServer::DeletedHidden();
    dbGeneralDBServer::SetDeletedHidden(false);
    bool recycled = false;
    if (server.GoTop()) {
        while (!server.Eof() && blankCode(server)) {
            if (server.Deleted() && takeOver(server)) {
                recycled = true;
                break;
            }
            if (!server.Skip()) {
                break;
            }
        }
    }
    const bool ok = recycled || plainAppend();
    dbGeneralDBServer::SetDeletedHidden(hidden);
    return ok;
}

bool blankAndDelete(MyServer& server, const std::function<bool()>& plainDelete) {
    if (!server.Used() || server.Eof()) {
        return false;
    }
    return server.EmptyRecord() && plainDelete();
}

} // namespace tessarin::catalogue
