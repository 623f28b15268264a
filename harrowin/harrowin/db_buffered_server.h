#pragma once
// A data server with a record buffer: field writes are kept until the record
// is saved (SaveRecord, Commit) or left, and can be dropped (Refresh). Reads
// see the buffered values. Each write tells the clients with NOTIFYFIELDCHANGE.
#include "harrowin/db_general_db_server.h"
#include "harrowin/harrowin_export.h"

#include <QHash>
#include <QSet>

namespace tessarin::harrowin {

class HARROWIN_EXPORT dbBufferedServer : public dbGeneralDBServer {
    Q_OBJECT

public:
    dbBufferedServer() = default;
    explicit dbBufferedServer(const QString& file, bool shared = true, bool readOnly = false,
                              const QString& driver = QStringLiteral("DBFNTX"));
    explicit dbBufferedServer(const QFileInfo& fileSpec, bool shared = true, bool readOnly = false,
                              const QString& driver = QStringLiteral("DBFNTX"));
    ~dbBufferedServer() override;

    using dbGeneralDBServer::FieldGet;
    using dbGeneralDBServer::FieldPut;
    QVariant FieldGet(int pos) const override;
    // Keeps the value, as the field will hold it, in the buffer. Fails (and
    // keeps nothing) at end of file, on a read-only table, for a missing field
    // and for a value the field cannot hold.
    [[nodiscard]] bool FieldPut(int pos, const QVariant& value) override;
    using dbGeneralDBServer::FieldBlank;
    // A buffered value counts as blank when it is an empty text or was
    // blanked by EmptyRecord.
    bool FieldBlank(int pos) const override;

    // Writes the buffer to the table under a record lock (taken for the write
    // unless this server holds one). When the lock is refused nothing is
    // written and the buffer keeps the changes.
    [[nodiscard]] virtual bool SaveRecord();
    // Drops the buffer and reads the record again from the table.
    virtual bool Refresh();
    // Blanks every field of the current record in the buffer: saved, each
    // field is all blanks, as in a freshly appended record (a number reads
    // as 0 then, but FieldBlank tells it from a stored 0).
    bool EmptyRecord();
    // The buffer holds changes not yet written.
    bool Changed() const;

protected:
    bool writePending() override;
    void dropPending() override;

private:
    // Keeps `value` for the field; `blank` marks it to be written all blanks.
    bool bufferField(int pos, const QVariant& value, bool blank);
    void clearPending();

    QHash<int, QVariant> pending_; // by 1-based field position
    QSet<int> pendingBlank_;       // positions of pending_ to be written all blanks
    long pendingRecno_ = 0;
};

} // namespace tessarin::harrowin
