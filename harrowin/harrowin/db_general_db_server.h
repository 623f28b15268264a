#pragma once
// The plain data server over one dBASE table: opening and closing, moving in
// record or index order, fields, append, delete and recall, locks, orders and
// index files, filters, relations to other servers, appending from and copying
// to other tables, pack, and the notifications to the windows bound to it.
// Every operation on a server whose table is not open answers failure or an
// empty value.
#include "harrowin/field_descriptor.h"
#include "harrowin/harrowin_export.h"
#include "harrowin/server_listener.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tessarin::xbase {
class Table;
class Status;
} // namespace tessarin::xbase

namespace tessarin::harrowin {

class dbGeneralDBServer;

// A condition evaluated on the server's current record (filters, Locate).
using ServerCondition = std::function<bool(dbGeneralDBServer&)>;
// A key computed from the server's current record (relations, order keys).
using ServerKeyBlock = std::function<QVariant(dbGeneralDBServer&)>;

// A filter as it was set: the condition and the text that shows it. A filter
// with a text and no condition is an xBase condition.
struct ServerFilter {
    ServerCondition condition;
    QString text;
    bool isEmpty() const { return !condition && text.isEmpty(); }
};

class HARROWIN_EXPORT dbGeneralDBServer : public QObject {
    Q_OBJECT

public:
    dbGeneralDBServer();
    // Opens at once; see Init.
    explicit dbGeneralDBServer(const QString& file, bool shared = true, bool readOnly = false,
                               const QString& driver = QStringLiteral("DBFNTX"));
    explicit dbGeneralDBServer(const QFileInfo& fileSpec, bool shared = true, bool readOnly = false,
                               const QString& driver = QStringLiteral("DBFNTX"));
    ~dbGeneralDBServer() override;

    // Opens the table `file` (with or without folder and ".DBF"; a name
    // without folder is taken in the current folder; found without regard to
    // case). Driver "DBFNTX" (no index opens by itself) or "DBFCDX" (the
    // compound index of the table's name opens with all its orders, and the
    // first one controls). A server that was open is closed first. Stands on
    // the first record afterwards.
    bool Init(const QString& file, bool shared = true, bool readOnly = false,
              const QString& driver = QStringLiteral("DBFNTX"));
    // Writes pending changes, tells the clients, closes. Harmless when closed.
    virtual bool Close();
    bool Used() const;

    QFileInfo FileSpec() const;
    QString Driver() const;
    bool Shared() const;
    bool ReadOnly() const;
    // The message of the last failure, "" when the last operation succeeded.
    QString lastError() const { return lastError_; }

    // Structure; positions are 1-based, 0 is "no such field".
    int FCount() const;
    int FieldPos(const QString& name) const;
    QString FieldName(int pos) const;
    FieldList DBStruct() const;

    // Fields of the current record. The plain server reads and writes the
    // table directly; the buffered server keeps writes until the record is
    // saved or left.
    virtual QVariant FieldGet(int pos) const;
    virtual QVariant FieldGet(const QString& name) const;
    QVariant FieldGet(const char* name) const { return FieldGet(QString::fromUtf8(name)); }
    // A write that fails (no record, a read-only table, a missing field, a
    // value the field cannot hold) must reach the user or the caller.
    [[nodiscard]] virtual bool FieldPut(int pos, const QVariant& value);
    [[nodiscard]] virtual bool FieldPut(const QString& name, const QVariant& value);
    [[nodiscard]] bool FieldPut(const char* name, const QVariant& value) {
        return FieldPut(QString::fromUtf8(name), value);
    }
    // Whether FieldPut would take the value into that field: of its kind, of
    // its width, and text the table can store. lastError() says why not.
    // Nothing is written, so a record can be checked whole before a write.
    [[nodiscard]] bool FieldAccepts(const QString& name, const QVariant& value) const;
    // Whether the field of the current record holds nothing at all. A blank
    // numeric field reads as 0, a blank date as no date; this tells them
    // apart from a stored 0. True for a missing field and at end of file.
    virtual bool FieldBlank(int pos) const;
    bool FieldBlank(const QString& name) const { return FieldBlank(FieldPos(name)); }
    bool FieldBlank(const char* name) const { return FieldBlank(QString::fromUtf8(name)); }

    // Navigation. Hidden deleted records and records the filter rejects are
    // passed over (GoTo reaches any record). A move first writes what the
    // record's buffer holds; when that cannot be written the move is refused.
    bool GoTop();
    bool GoBottom();
    bool GoTo(long recno);
    bool Skip(long count = 1);
    // Hands the current record and up to count - 1 after it, in the current
    // order, to `each`, the server standing on each; stops early when `each`
    // answers false or at the end. The server then stands on the last record
    // handed over (or at the end). In shared use the whole call reads under
    // one lock: a bulk read costs a few system calls in all instead of
    // several per record. Clients and related servers hear of the move once,
    // at the end.
    bool ReadOn(long count, const std::function<bool(const dbGeneralDBServer&)>& each);
    bool Eof() const;
    bool Bof() const;
    long RecNo() const;
    // Records in the file, deleted ones included.
    long RecCount() const;
    // Visible records (and those where the xBase condition holds); keeps the
    // current record.
    long Count(const QString& condition = QString());

    // Searches the controlling order; a text key matches by its beginning.
    // Without a match the server stands at end of file (with softSeek on the
    // next key).
    bool Seek(const QVariant& key, bool softSeek = false);
    bool Found() const;
    // The first visible record from the top where the condition holds; at end
    // of file when there is none.
    bool Locate(const ServerCondition& condition);
    bool Locate(const QString& condition);

    // Virtual, like Close and Notify: table classes give them their own
    // meaning, and windows call them through the base.
    [[nodiscard]] virtual bool Append();
    // Appends a record holding these values (fields by name, the others
    // blank) and writes it before answering, with its keys: in shared use
    // the files are locked and written once, no lock stays behind, and others
    // see the record at their next call. Nothing is appended when a field is
    // missing or a value does not fit. Table classes that give Append a
    // meaning of their own are not asked.
    bool AppendRecord(const QList<std::pair<QString, QVariant>>& fields);
    // Runs a change that begins with a look-up (seeks, then writes or an
    // append of this server) as one step for every other writer: the
    // controlling order's index stays locked for it from before the look-up
    // until the keys are written, so that what the look-up found still holds.
    // True when the change and the writing of its keys succeeded; lastError()
    // tells the first failure.
    bool ChangeUnderOrderLock(const std::function<bool()>& change);
    virtual bool Delete();
    virtual bool RecallRecord();
    bool Deleted() const;
    // Writes what is pending and hands the table to the disk.
    [[nodiscard]] virtual bool Commit();

    // Locks, seen by other servers of this process and by other processes.
    bool RLock(long recno = 0);
    bool FLock();
    // Why the last RLock or FLock was refused: another server or program
    // holds the record (for FLock, some record of the table), as while it
    // saves it, or holds the whole table; None when the lock was granted or
    // failed for another reason, which lastError() gives.
    enum class LockRefusal { None, RecordHeldElsewhere, TableHeldElsewhere };
    LockRefusal lastLockRefusal() const { return lockRefusal_; }
    // Writes what is pending and the record, then releases the record's lock
    // (all locks for 0).
    bool Unlock(long recno = 0);

    // Index files and orders. A bare index file name is taken in the table's
    // folder. The key block is accepted for callers that hold one; the key
    // text is what the file keeps and every reader evaluates.
    bool CreateOrder(const QString& tag, const QString& indexFile, const QString& keyText,
                     const ServerKeyBlock& keyBlock = {});
    bool CreateIndex(const QString& indexFile, const QString& keyText, const ServerKeyBlock& keyBlock = {});
    bool ClearIndex();
    bool SetIndex(const QString& indexFile);
    // A tag name in any case; "" is natural order. A missing tag keeps the
    // current order and answers false.
    bool SetOrder(const QString& tag);
    bool SetOrder(int number);
    QString OrderName() const;
    // Whether a move found an entry of the controlling order that does not
    // match its record; true until the orders are rebuilt.
    bool OrderDamaged() const;
    // Builds every attached order anew from the records and goes to the top.
    // In shared use the file lock is taken for it, and every lock of this
    // server is given back afterwards.
    bool RebuildOrders();
    // Called when a move finds the controlling order damaged, so that the
    // program can offer the rebuild; none is installed at first.
    using DamagedOrderHandler = std::function<void(dbGeneralDBServer&)>;
    static void SetDamagedOrderHandler(DamagedOrderHandler handler);

    // Filters.
    bool SetFilter(const QString& condition);
    bool SetFilter(const ServerCondition& condition, const QString& text);
    bool SetFilter(const ServerFilter& filter);
    bool ClearFilter();
    ServerFilter Filter() const { return filter_; }
    QString FilterText() const { return filter_.text; }

    // Relations: whenever this server moves, the child seeks the key computed
    // from this server's record in its controlling order.
    bool SetRelation(dbGeneralDBServer* child, const QString& keyExpression);
    bool SetRelation(dbGeneralDBServer* child, const ServerKeyBlock& keyBlock, const QString& text);
    bool ClearRelation();

    // Appends every visible record of the source (another open server or a
    // table file), fields matched by name; deleted records keep their mark.
    bool AppendDB(dbGeneralDBServer& source);
    bool AppendDB(const QString& file, const QString& driver = QString());
    // Writes the visible records into a new table file of the same structure.
    bool CopyDB(const QString& file, const QString& driver = QString());
    // Exclusive use only.
    bool Pack();
    bool Zap();

    // Notifications to the clients (bound windows).
    virtual bool Notify(int kind, const QVariant& description = QVariant());
    // Nested: notifications flow again after as many resets as suspends.
    void SuspendNotification();
    void ResetNotification();
    bool NotificationSuspended() const { return suspended_ > 0; }
    void RegisterClient(ServerListener* client);
    void UnRegisterClient(ServerListener* client);

    // The process-wide switch that hides deleted records.
    static void SetDeletedHidden(bool hidden);
    static bool DeletedHidden();
    // Creates an empty table file from a field list with a driver, replacing
    // a file of that name that is not open anywhere.
    static bool CreateTable(const QString& file, const FieldList& fields,
                            const QString& driver = QStringLiteral("DBFNTX"));
    // A table file as it is opened: a bare name in the current folder, ".DBF"
    // added when there is no extension.
    static QString tableFileName(const QString& file);

protected:
    // Writes what the record buffer holds; the plain server holds nothing.
    virtual bool writePending() { return true; }
    // Drops what the record buffer holds.
    virtual void dropPending() {}
    // The server has read the current record: it came to it, or changed its
    // deleted mark itself.
    virtual void recordRead() {}
    xbase::Table* table() const { return table_.get(); }
    bool fail(const QString& message) const;
    bool check(const xbase::Status& status) const;
    bool checkOpen() const;
    bool checkWritable() const;
    // The value as the field at `pos` will hold it; nullopt, with the
    // failure noted, when it does not fit there.
    std::optional<QVariant> storedValue(int pos, const QVariant& value) const;
    // Runs a change of the current record under a record lock: the lock is
    // taken (and given back after the commit) unless the table is exclusive
    // or this server holds the record's or the file's lock already.
    bool withRecordLock(const std::function<xbase::Status()>& change);

private:
    struct Relation {
        QPointer<dbGeneralDBServer> child;
        QString expression;
        ServerKeyBlock keyBlock;
    };

    bool prepareMove();
    void moved(int kind = NOTIFYRECORDCHANGE);
    bool move(const std::function<xbase::Status()>& step);
    // Hands a damaged controlling order to the installed handler, once at a time.
    void offerRebuild();
    bool applyRelations();
    // Back to a record (or to end of file) without telling anyone.
    xbase::Status restorePosition(std::uint32_t recno, bool atEnd);
    void forgetChild(dbGeneralDBServer* child);
    bool changeMark(const std::function<xbase::Status()>& change, int kind);
    // A lock of the table: granted, or refused with its reason kept.
    bool takeLock(const std::function<xbase::Status()>& lock);
    QString resolveIndexFile(const QString& file) const;

    std::unique_ptr<xbase::Table> table_;
    mutable QString lastError_;
    LockRefusal lockRefusal_ = LockRefusal::None;
    int suspended_ = 0;
    QList<ServerListener*> clients_;
    QList<Relation> relations_;
    QList<QPointer<dbGeneralDBServer>> parents_;
    ServerFilter filter_;
    bool offeringRebuild_ = false;
};

} // namespace tessarin::harrowin
