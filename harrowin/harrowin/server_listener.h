#pragma once
// What a window (or anything else) bound to a data server implements to hear
// of the server's changes: a field write, a move to another record, an append,
// a delete, a changed order or filter, and the close.
#include <QVariant>

namespace tessarin::harrowin {

class dbGeneralDBServer;

// Kinds of notification a server sends to its clients.
enum ServerNotification : int {
    NOTIFYFIELDCHANGE = -1, // description: the field's name
    NOTIFYCLOSE = 1,
    NOTIFYRECORDCHANGE = 3, // the server stands on another record, or re-read it
    NOTIFYDELETE = 6,
    NOTIFYAPPEND = 7,
    NOTIFYFILECHANGE = 8, // order, filter, pack or appended records: re-read everything
};

// A client unregisters from the servers it listens to before it goes.
class ServerListener {
public:
    virtual ~ServerListener() = default;
    // Called for every notification while the server's notifications are not
    // suspended. Answering false refuses what is announced; the server passes
    // the combined answer back to whoever called its Notify.
    virtual bool serverNotify(dbGeneralDBServer& server, int kind, const QVariant& description) = 0;
};

} // namespace tessarin::harrowin
