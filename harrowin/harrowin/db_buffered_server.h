#pragma once
// A data server with a record buffer: field writes are kept until the record
// is saved (SaveRecord, Commit) or left, and can be dropped (Refresh). Reads
// see the buffered values. Each write tells the clients with NOTIFYFIELDCHANGE.
// A save writes only into the record that was read: see SaveRecord.
#include "harrowin/db_general_db_server.h"
#include "harrowin/harrowin_export.h"
#include "harrowin/record_reading.h"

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
    // unless this server holds one). Under the lock the record is looked at
    // as it stands in the file: one that another program deleted since this
    // server read it, or that holds other values in the identifying fields
    // (deleted and handed out again for another entry), is not written.
    // When the lock or the write is refused nothing is written, lastError()
    // says why, and the buffer keeps the changes.
    [[nodiscard]] virtual bool SaveRecord();
    // Drops the buffer and reads the record again from the table. The
    // record stays the one that was read: a later save compares with that.
    virtual bool Refresh();

    // The fields whose values tell a record from another one that took its
    // place; a table that hands deleted records out again names its key.
    void SetIdentifyingFields(const QStringList& fields);
    // The current record as this server read it when it came to it, or as
    // it last wrote it.
    RecordReading RecordRead() const { return reading_; }
    // For a window that moved the server elsewhere since it showed a record
    // and came back to save it: the save compares the record in the file with
    // what the window read then.
    void KeepRecordRead(const RecordReading& reading) { reading_ = reading; }
    // Looks at the current record as a save does, without writing: under the
    // record's lock (taken for the look unless this server holds one), false
    // when another program deleted it or handed it out again since it was
    // read; lastError() says why. A caller that writes elsewhere on the
    // strength of the record holds its lock until that write is done.
    [[nodiscard]] bool RecordStandsAsRead();
    // Blanks every field of the current record in the buffer: saved, each
    // field is all blanks, as in a freshly appended record (a number reads
    // as 0 then, but FieldBlank tells it from a stored 0).
    bool EmptyRecord();
    // The buffer holds changes not yet written.
    bool Changed() const;

protected:
    bool writePending() override;
    void dropPending() override;
    void recordRead() override;

private:
    RecordReading readingOfCurrent() const;
    // Under the record's lock: whether the record in the file is still the
    // one that was read, with the reason why not.
    xbase::Status standsAsRead();
    // Keeps `value` for the field; `blank` marks it to be written all blanks.
    bool bufferField(int pos, const QVariant& value, bool blank);
    void clearPending();

    QHash<int, QVariant> pending_; // by 1-based field position
    QSet<int> pendingBlank_;       // positions of pending_ to be written all blanks
    long pendingRecno_ = 0;
    QStringList identifyingFields_;
    RecordReading reading_;
};

} // namespace tessarin::harrowin
