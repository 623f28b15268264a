/*
 * Wraps one xbase::Table (table_) for the program: Qt values and texts go in, engine statuses come
 * back as bool results, with the German message kept in lastError_. Every navigation runs
 * prepareMove first, which writes the pending buffer through the virtual writePending, also for
 * related children. Then comes the engine step, then moved, which drops the buffer, takes the
 * record reading, notifies the clients and repositions the children. Writes lock the record only
 * when the table is shared and no lock is held yet. Parent and child servers know each other
 * through relations_ and parents_, and Close undoes both sides.
 */
#include "harrowin/db_general_db_server.h"

#include "harrowin/harrowin_log.h"
#include "harrowin/value_conversion.h"
#include "xbase/field_codec.h"
#include "xbase/table.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace tessarin::harrowin {

using xbase::Status;
using xbase::Table;

namespace {

std::filesystem::path toPath(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

// A function-local static shared by every server in the process; empty until
// SetDamagedOrderHandler sets it.
dbGeneralDBServer::DamagedOrderHandler& damagedOrderHandler() {
    static dbGeneralDBServer::DamagedOrderHandler handler;
    return handler;
}

} // namespace

dbGeneralDBServer::dbGeneralDBServer() = default;

dbGeneralDBServer::dbGeneralDBServer(const QString& file, bool shared, bool readOnly, const QString& driver) {
    Init(file, shared, readOnly, driver);
}

dbGeneralDBServer::dbGeneralDBServer(const QFileInfo& fileSpec, bool shared, bool readOnly,
                                     const QString& driver) {
    Init(fileSpec.filePath(), shared, readOnly, driver);
}

// During destruction this reaches this class's own writePending and dropPending, not those of a
// derived class.
dbGeneralDBServer::~dbGeneralDBServer() {
    Close();
}

// Returns false so callers can write "return fail(...)". lastError_ is set even from const
// methods.
bool dbGeneralDBServer::fail(const QString& message) const {
    lastError_ = message;
    qCDebug(serverLog) << message;
    return false;
}

// A success clears lastError_, so no message from an earlier call is left behind.
bool dbGeneralDBServer::check(const Status& status) const {
    if (status.ok()) {
        lastError_.clear();
        return true;
    }
    return fail(QString::fromStdString(status.message()));
}

bool dbGeneralDBServer::checkOpen() const {
    return table_ ? true : fail(QStringLiteral("Die Tabelle ist nicht geöffnet."));
}

bool dbGeneralDBServer::checkWritable() const {
    if (!checkOpen()) {
        return false;
    }
    if (table_->isReadOnly()) {
        return fail(QStringLiteral("Die Tabelle %1 ist nur zum Lesen geöffnet.").arg(FileSpec().fileName()));
    }
    return true;
}

// Any table already open is closed first, which writes its buffer. The name goes through
// tableFileName, so it is taken relative to the current folder and gets ".DBF" when it has no
// suffix.
bool dbGeneralDBServer::Init(const QString& file, bool shared, bool readOnly, const QString& driver) {
    Close();
    xbase::OpenOptions options;
    options.shared = shared;
    options.readOnly = readOnly;
    options.driver = driverName(driver);
    Status status = Status::success();
    std::unique_ptr<Table> opened = Table::open(toPath(tableFileName(file)), options, status);
    if (!opened) {
        // The engine may return no table with a success status; a generic message is made for that
        // case.
        return check(status.ok() ? Status::failure("Die Tabelle " + file.toStdString() +
                                                   " konnte nicht geöffnet werden.")
                                 : status);
    }
    table_ = std::move(opened); // open stands on the first record
    lastError_.clear();
    return true;
}

bool dbGeneralDBServer::Close() {
    if (!table_) {
        return true;
    }
    // The buffer must be written before dropPending empties it. A failed write is only logged, the
    // close goes on, and the buffered changes are dropped.
    const bool written = writePending();
    if (!written) {
        qCWarning(serverLog) << "changes of a record could not be written before closing"
                             << FileSpec().filePath() << lastError_;
    }
    dropPending();
    // Clients hear of the close while the table is still open.
    Notify(NOTIFYCLOSE);
    // Each parent rebuilds its relations without this server; the server's own children are then
    // released by ClearRelation.
    for (const QPointer<dbGeneralDBServer>& parent : std::as_const(parents_)) {
        if (parent) {
            parent->forgetChild(this);
        }
    }
    parents_.clear();
    ClearRelation();
    const Status status = table_->close();
    table_.reset();
    filter_ = ServerFilter();
    // False when either the close or the earlier write failed.
    return check(status) && written;
}

bool dbGeneralDBServer::Used() const {
    return table_ && table_->isOpen();
}

QFileInfo dbGeneralDBServer::FileSpec() const {
    return table_ ? QFileInfo(QString::fromStdString(table_->path().string())) : QFileInfo();
}

QString dbGeneralDBServer::Driver() const {
    return table_ ? QString::fromStdString(table_->driver()) : QString();
}

bool dbGeneralDBServer::Shared() const {
    return table_ && table_->isShared();
}

bool dbGeneralDBServer::ReadOnly() const {
    return table_ && table_->isReadOnly();
}

// For example "kunden" becomes "<current folder>/kunden.DBF", while "a.dbf" keeps its suffix. An
// absolute path keeps its folder.
QString dbGeneralDBServer::tableFileName(const QString& file) {
    QString name = QDir::current().absoluteFilePath(file);
    if (QFileInfo(name).suffix().isEmpty()) {
        name += QStringLiteral(".DBF");
    }
    return name;
}

QString dbGeneralDBServer::resolveIndexFile(const QString& file) const {
    if (file.isEmpty() || QDir::isAbsolutePath(file) || !table_) {
        return file;
    }
    return QDir(FileSpec().absolutePath()).absoluteFilePath(file);
}

// Structure -------------------------------------------------------------------

int dbGeneralDBServer::FCount() const {
    return table_ ? table_->fieldCount() : 0;
}

// Callers treat 0 as "no such field".
int dbGeneralDBServer::FieldPos(const QString& name) const {
    return table_ ? table_->fieldPos(name.trimmed().toStdString()) : 0;
}

QString dbGeneralDBServer::FieldName(int pos) const {
    if (!table_ || pos < 1 || pos > table_->fieldCount()) {
        return QString();
    }
    return QString::fromStdString(table_->fieldName(pos));
}

FieldList dbGeneralDBServer::DBStruct() const {
    FieldList fields;
    if (table_) {
        for (const xbase::FieldInfo& info : table_->structure()) {
            fields.append(toDescriptor(info));
        }
    }
    return fields;
}

// Fields ----------------------------------------------------------------------

QVariant dbGeneralDBServer::FieldGet(int pos) const {
    // Positions are 1-based here. fieldInfo and rawField take pos - 1, while fieldGet takes pos
    // itself.
    if (!table_ || pos < 1 || pos > table_->fieldCount()) {
        return QVariant();
    }
    // Character fields, most of what is read, go from the record's bytes
    // into the text without the engine's UTF-8 copy in between.
    if (table_->fieldInfo(pos - 1).type == 'C') {
        return textFromCp1252(table_->rawField(pos - 1));
    }
    return toVariant(table_->fieldGet(pos));
}

QVariant dbGeneralDBServer::FieldGet(const QString& name) const {
    return FieldGet(FieldPos(name));
}

// No table, a position out of range and end of file all count as blank. Otherwise only stored
// bytes that are all spaces do: a numeric field holding right-aligned "0" is not blank.
bool dbGeneralDBServer::FieldBlank(int pos) const {
    if (!table_ || pos < 1 || pos > table_->fieldCount() || table_->eof()) {
        return true;
    }
    const std::string_view stored = table_->rawField(pos - 1);
    return std::all_of(stored.begin(), stored.end(), [](char c) { return c == ' '; });
}

// Writes straight into the record under withRecordLock, without a buffer, and tells clients only
// after the write succeeded.
bool dbGeneralDBServer::FieldPut(int pos, const QVariant& value) {
    if (!checkWritable()) {
        return false;
    }
    if (pos < 1 || pos > table_->fieldCount()) {
        return fail(QStringLiteral("Das Feld %1 gibt es nicht.").arg(pos));
    }
    if (table_->eof()) {
        return fail(QStringLiteral("Kein Datensatz ausgewählt."));
    }
    if (!withRecordLock([&] { return table_->fieldPut(pos, toValue(value)); })) {
        return false;
    }
    Notify(NOTIFYFIELDCHANGE, FieldName(pos));
    return true;
}

// Does the same normalization and storability check as a buffered put without keeping anything;
// lastError() says why a value is refused.
bool dbGeneralDBServer::FieldAccepts(const QString& name, const QVariant& value) const {
    if (!checkOpen()) {
        return false;
    }
    const int pos = FieldPos(name);
    if (pos == 0) {
        return fail(QStringLiteral("Das Feld %1 gibt es nicht.").arg(name));
    }
    return storedValue(pos, value).has_value();
}

bool dbGeneralDBServer::FieldPut(const QString& name, const QVariant& value) {
    const int pos = FieldPos(name);
    if (pos == 0) {
        return fail(QStringLiteral("Das Feld %1 gibt es nicht.").arg(name));
    }
    return FieldPut(pos, value);
}

// The record lock is taken here only when the table is shared and neither the file nor this record
// is locked yet, and it is given back at the end. On an exclusive table no lock is taken. When the
// change failed, its status wins over the release status.
bool dbGeneralDBServer::withRecordLock(const std::function<Status()>& change) {
    if (!checkWritable()) {
        return false;
    }
    const std::uint32_t recno = table_->recNo();
    const bool ownLock = table_->isShared() && !table_->isFileLocked() && !table_->isRecordLocked(recno);
    if (ownLock && !check(table_->lockRecord(recno))) {
        return false;
    }
    Status status = change();
    if (ownLock) {
        // Giving the lock back writes the record first.
        const Status released = table_->unlock(recno);
        if (status.ok()) {
            status = released;
        }
    }
    return check(status);
}

// Navigation ------------------------------------------------------------------

bool dbGeneralDBServer::prepareMove() {
    if (!writePending()) {
        return false;
    }
    for (const Relation& relation : std::as_const(relations_)) {
        if (relation.child && !relation.child->prepareMove()) {
            return false;
        }
    }
    return true;
}

// Order matters: the stale buffer is dropped before the new record's reading is taken and the
// clients are told. Children follow with NOTIFYRECORDCHANGE, recursively.
void dbGeneralDBServer::moved(int kind) {
    dropPending();
    recordRead();
    Notify(kind);
    for (const Relation& relation : std::as_const(relations_)) {
        if (relation.child) {
            relation.child->moved(NOTIFYRECORDCHANGE);
        }
    }
}

bool dbGeneralDBServer::move(const std::function<Status()>& step) {
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    const Status status = step();
    // moved runs even after a failed step, because the engine may have moved the record anyway.
    moved();
    if (check(status)) {
        return true;
    }
    offerRebuild();
    return false;
}

// offeringRebuild_ keeps a move that fails inside the handler from offering the rebuild again. The
// handler runs only for a damaged order.
void dbGeneralDBServer::offerRebuild() {
    if (!table_ || !table_->orderDamaged() || !damagedOrderHandler() || offeringRebuild_) {
        return;
    }
    // The move failed whatever the handler does; its message stays.
    const QString error = lastError_;
    offeringRebuild_ = true;
    damagedOrderHandler()(*this);
    offeringRebuild_ = false;
    lastError_ = error;
}

bool dbGeneralDBServer::GoTop() {
    return move([this] { return table_->goTop(); });
}

bool dbGeneralDBServer::GoBottom() {
    return move([this] { return table_->goBottom(); });
}

// Negative numbers are refused before the cast to uint32 would turn them into huge record numbers.
bool dbGeneralDBServer::GoTo(long recno) {
    if (recno < 0) {
        return fail(QStringLiteral("Ungültige Satznummer %1.").arg(recno));
    }
    return move([this, recno] { return table_->goTo(static_cast<std::uint32_t>(recno)); });
}

bool dbGeneralDBServer::Skip(long count) {
    return move([this, count] { return table_->skip(count); });
}

// A count of 0 or less reads nothing and only reports whether the table is open. Larger counts are
// capped at the uint32 maximum, and each record is handed to `each` as this server.
bool dbGeneralDBServer::ReadOn(long count, const std::function<bool(const dbGeneralDBServer&)>& each) {
    if (count <= 0) {
        return checkOpen();
    }
    const auto records =
        static_cast<std::uint32_t>(std::min<long long>(count, std::numeric_limits<std::uint32_t>::max()));
    return move([this, records, &each] {
        return table_->readOn(records, [this, &each](const Table&) { return each(*this); });
    });
}

bool dbGeneralDBServer::Eof() const {
    return !table_ || table_->eof();
}

bool dbGeneralDBServer::Bof() const {
    return !table_ || table_->bof();
}

long dbGeneralDBServer::RecNo() const {
    return table_ ? static_cast<long>(table_->recNo()) : 0;
}

long dbGeneralDBServer::RecCount() const {
    return table_ ? static_cast<long>(table_->recCount()) : 0;
}

// The engine's count may move the record, so the old position, or end of file, is restored
// afterwards. The result is also 0 on failure, and lastError() then says why.
long dbGeneralDBServer::Count(const QString& condition) {
    if (!checkOpen() || !prepareMove()) {
        return 0;
    }
    const std::uint32_t recno = table_->recNo();
    const bool atEnd = table_->eof();
    std::uint32_t result = 0;
    const Status status = table_->count(result, condition.toStdString());
    const Status back = restorePosition(recno, atEnd);
    // A counting error is reported before an error in restoring the position.
    return check(status.ok() ? back : status) ? static_cast<long>(result) : 0;
}

// The result is whether the key was found, not whether the call worked, so lastError_ is cleared
// either way.
bool dbGeneralDBServer::Seek(const QVariant& key, bool softSeek) {
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    const bool found = table_->seek(toValue(key), softSeek);
    moved();
    lastError_.clear();
    return found;
}

bool dbGeneralDBServer::Found() const {
    return table_ && table_->found();
}

bool dbGeneralDBServer::Locate(const ServerCondition& condition) {
    // An empty condition gives false and leaves lastError_ untouched.
    if (!checkOpen() || !condition || !prepareMove()) {
        return false;
    }
    const bool found = table_->locate([this, &condition](const Table&) { return condition(*this); });
    moved();
    lastError_.clear();
    return found;
}

// False both for an error and for no match; only an error leaves a message, since check clears it
// on success.
bool dbGeneralDBServer::Locate(const QString& condition) {
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    bool found = false;
    const Status status = table_->locate(condition.toStdString(), found);
    moved();
    return check(status) && found;
}

// Records ---------------------------------------------------------------------

bool dbGeneralDBServer::Append() {
    if (!checkWritable() || !prepareMove()) {
        return false;
    }
    Status status = table_->append();
    // Under a file lock the new record keeps no lock of its own to give back, so this unlock is
    // skipped.
    if (status.ok() && table_->isShared() && !table_->isFileLocked()) {
        // The record is in the file; its lock would only keep others out.
        status = table_->unlock(table_->recNo());
    }
    // Clients are told of the append even when it failed.
    moved(NOTIFYAPPEND);
    return check(status);
}

// Callers must have an open table and a valid 1-based position. The value is first fitted to the
// field's type; text is then checked for whether the field can store it. nullopt comes with
// lastError_ set.
std::optional<QVariant> dbGeneralDBServer::storedValue(int pos, const QVariant& value) const {
    const xbase::FieldInfo& field = table_->structure().at(pos - 1);
    std::optional<QVariant> stored = normalizeForField(field, value);
    if (!stored) {
        fail(QStringLiteral("Der Wert passt nicht in das Feld %1.").arg(FieldName(pos)));
        return stored;
    }
    // Refused when buffered, not first when the buffer is written.
    if (stored->typeId() == QMetaType::QString) {
        if (const Status storable = xbase::checkStorableText(field, stored->toString().toStdString());
            !storable) {
            check(storable);
            return std::nullopt;
        }
    }
    return stored;
}

// Every field is resolved and checked before the append, so a missing field or refused value
// leaves the table unchanged. The record is then appended in one engine call.
bool dbGeneralDBServer::AppendRecord(const QList<std::pair<QString, QVariant>>& fields) {
    if (!checkWritable() || !prepareMove()) {
        return false;
    }
    std::vector<std::pair<int, xbase::Value>> values;
    values.reserve(fields.size());
    for (const auto& [name, value] : fields) {
        const int pos = FieldPos(name);
        if (pos == 0) {
            return fail(QStringLiteral("Das Feld %1 gibt es nicht.").arg(name));
        }
        const std::optional<QVariant> stored = storedValue(pos, value);
        if (!stored) {
            return false;
        }
        values.emplace_back(pos, toValueOfNormalized(*stored));
    }
    const Status status = table_->appendRecord(values);
    moved(NOTIFYAPPEND);
    return check(status);
}

// `change` runs between beginOrderUpdate and endOrderUpdate. When it fails, its own message is
// what remains and a failing end is not reported; otherwise the end's status decides.
bool dbGeneralDBServer::ChangeUnderOrderLock(const std::function<bool()>& change) {
    if (!checkWritable() || !prepareMove() || !check(table_->beginOrderUpdate())) {
        return false;
    }
    const bool changed = change();
    const QString error = lastError_;
    const Status ended = table_->endOrderUpdate();
    if (!changed) {
        lastError_ = error;
        return false;
    }
    return check(ended);
}

// The buffer is written before the mark changes. Afterwards the reading is taken again, so after
// Delete it holds deleted = true and a later save does not refuse the record for this server's own
// deletion.
bool dbGeneralDBServer::changeMark(const std::function<Status()>& change, int kind) {
    if (!checkWritable() || !writePending()) {
        return false;
    }
    if (table_->eof()) {
        return fail(QStringLiteral("Kein Datensatz ausgewählt."));
    }
    if (!withRecordLock(change)) {
        return false;
    }
    recordRead();
    Notify(kind);
    return true;
}

bool dbGeneralDBServer::Delete() {
    return changeMark([this] { return table_->deleteRecord(); }, NOTIFYDELETE);
}

bool dbGeneralDBServer::RecallRecord() {
    return changeMark([this] { return table_->recall(); }, NOTIFYRECORDCHANGE);
}

bool dbGeneralDBServer::Deleted() const {
    return table_ && !table_->eof() && table_->deleted();
}

// The buffer goes into the record before the engine commits.
bool dbGeneralDBServer::Commit() {
    if (!checkOpen() || !writePending()) {
        return false;
    }
    return check(table_->commit());
}

// Locks -----------------------------------------------------------------------

bool dbGeneralDBServer::takeLock(const std::function<Status()>& lock) {
    // Reset on every call, so lockRefusal_ only ever describes the latest attempt. When the table
    // is not open, or the engine names no refusal kind, it stays None.
    lockRefusal_ = LockRefusal::None;
    if (!checkOpen()) {
        return false;
    }
    if (check(lock())) {
        return true;
    }
    switch (table_->lastLockRefusal()) {
    case xbase::LockRefusal::RecordHeld:
        lockRefusal_ = LockRefusal::RecordHeldElsewhere;
        break;
    case xbase::LockRefusal::TableHeld:
        lockRefusal_ = LockRefusal::TableHeldElsewhere;
        break;
    case xbase::LockRefusal::None:
        break;
    }
    return false;
}

bool dbGeneralDBServer::RLock(long recno) {
    // A negative number is refused without touching lastError_.
    if (recno < 0) {
        lockRefusal_ = LockRefusal::None;
        return false;
    }
    return takeLock([this, recno] { return table_->lockRecord(static_cast<std::uint32_t>(recno)); });
}

bool dbGeneralDBServer::FLock() {
    return takeLock([this] { return table_->lockFile(); });
}

bool dbGeneralDBServer::Unlock(long recno) {
    if (!checkOpen() || recno < 0) {
        return false;
    }
    // The buffer is written first, and the unlock still runs when that write fails; either failure
    // makes the result false.
    const bool written = writePending();
    // Writes the current record before the lock goes.
    const Status status = table_->unlock(static_cast<std::uint32_t>(recno));
    return check(status) && written;
}

// Orders ----------------------------------------------------------------------

bool dbGeneralDBServer::CreateOrder(const QString& tag, const QString& indexFile, const QString& keyText,
                                    const ServerKeyBlock&) {
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    const Status status = table_->createOrder(tag.trimmed().toStdString(),
                                              toPath(resolveIndexFile(indexFile)), keyText.toStdString());
    // Clients are told of the file change even when creating the order failed.
    moved(NOTIFYFILECHANGE);
    return check(status);
}

bool dbGeneralDBServer::CreateIndex(const QString& indexFile, const QString& keyText, const ServerKeyBlock&) {
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    const Status status = table_->createIndex(toPath(resolveIndexFile(indexFile)), keyText.toStdString());
    moved(NOTIFYFILECHANGE);
    return check(status);
}

// Unlike CreateIndex this sends no notification and does not move.
bool dbGeneralDBServer::ClearIndex() {
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    return check(table_->clearIndex());
}

// Buffers are written first, but clients are not told of the new order.
bool dbGeneralDBServer::SetIndex(const QString& indexFile) {
    return checkOpen() && prepareMove() && check(table_->setIndex(toPath(resolveIndexFile(indexFile))));
}

bool dbGeneralDBServer::SetOrder(const QString& tag) {
    return checkOpen() && prepareMove() && check(table_->setOrder(tag.trimmed().toStdString()));
}

bool dbGeneralDBServer::SetOrder(int number) {
    return checkOpen() && prepareMove() && check(table_->setOrder(number));
}

QString dbGeneralDBServer::OrderName() const {
    return table_ ? QString::fromStdString(table_->orderName()) : QString();
}

bool dbGeneralDBServer::OrderDamaged() const {
    return table_ && table_->orderDamaged();
}

bool dbGeneralDBServer::RebuildOrders() {
    if (!checkWritable() || !prepareMove()) {
        return false;
    }
    // Under the file lock no other program changes a record while its keys
    // are collected.
    const bool lockTaken = table_->isShared() && !table_->isFileLocked();
    if (lockTaken && !check(table_->lockFile())) {
        return false;
    }
    const Status status = table_->reindex();
    const Status unlocked = lockTaken ? table_->unlock() : Status::success();
    // The server goes to the top after rebuilding.
    const Status top = table_->goTop();
    moved(NOTIFYFILECHANGE);
    // The first failure is reported, in the order reindex, unlock, go to top.
    return check(!status.ok() ? status : !unlocked.ok() ? unlocked : top);
}

void dbGeneralDBServer::SetDamagedOrderHandler(DamagedOrderHandler handler) {
    damagedOrderHandler() = std::move(handler);
}

// Filters ---------------------------------------------------------------------

bool dbGeneralDBServer::SetFilter(const QString& condition) {
    // A blank condition clears the filter instead of setting one.
    if (condition.trimmed().isEmpty()) {
        return ClearFilter();
    }
    if (!checkOpen() || !prepareMove() || !check(table_->setFilter(condition.toStdString()))) {
        return false;
    }
    // filter_ keeps the condition so it can be set again through SetFilter(const ServerFilter&).
    filter_ = ServerFilter{ServerCondition(), condition};
    return true;
}

bool dbGeneralDBServer::SetFilter(const ServerCondition& condition, const QString& text) {
    if (!condition) {
        return SetFilter(text);
    }
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    // A code condition needs no compiling, so no status is checked; `text` only describes it.
    table_->setFilter([this, condition](const Table&) { return condition(*this); }, text.toStdString());
    filter_ = ServerFilter{condition, text};
    lastError_.clear();
    return true;
}

bool dbGeneralDBServer::SetFilter(const ServerFilter& filter) {
    return SetFilter(filter.condition, filter.text);
}

bool dbGeneralDBServer::ClearFilter() {
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    table_->clearFilter();
    filter_ = ServerFilter();
    lastError_.clear();
    return true;
}

// Relations -------------------------------------------------------------------

bool dbGeneralDBServer::SetRelation(dbGeneralDBServer* child, const QString& keyExpression) {
    if (!checkOpen()) {
        return false;
    }
    // The child must be open and must not be this server. The link is kept on both sides so that
    // Close can undo it from either end.
    if (!child || !child->Used() || child == this) {
        return fail(QStringLiteral("Die verbundene Tabelle ist nicht geöffnet."));
    }
    if (!check(table_->setRelation(*child->table_, keyExpression.toStdString()))) {
        return false;
    }
    relations_.append(Relation{child, keyExpression, ServerKeyBlock()});
    child->parents_.append(this);
    // Moving to the current record positions the new child at once.
    return applyRelations();
}

bool dbGeneralDBServer::SetRelation(dbGeneralDBServer* child, const ServerKeyBlock& keyBlock,
                                    const QString& text) {
    if (!keyBlock) {
        return SetRelation(child, text);
    }
    if (!checkOpen()) {
        return false;
    }
    if (!child || !child->Used() || child == this) {
        return fail(QStringLiteral("Die verbundene Tabelle ist nicht geöffnet."));
    }
    table_->setRelation(
        *child->table_, [this, keyBlock](const Table&) { return toValue(keyBlock(*this)); },
        text.toStdString());
    relations_.append(Relation{child, text, keyBlock});
    child->parents_.append(this);
    return applyRelations();
}

bool dbGeneralDBServer::applyRelations() {
    // Moving to the record it stands on positions every child.
    const std::uint32_t recno = table_->recNo();
    const bool atEnd = table_->eof();
    // Goes through move, so buffers are written first and the children are repositioned
    // afterwards.
    return move([this, recno, atEnd] { return restorePosition(recno, atEnd); });
}

// To reach end of file again, go to the bottom and skip one past it. On an empty table goBottom
// already leaves end of file, and its status is returned.
Status dbGeneralDBServer::restorePosition(std::uint32_t recno, bool atEnd) {
    if (!atEnd) {
        return table_->goTo(recno);
    }
    const Status status = table_->goBottom();
    return status.ok() && !table_->eof() ? table_->skip(1) : status;
}

bool dbGeneralDBServer::ClearRelation() {
    // False only when no table is open; the relations are dropped on both sides.
    if (!table_) {
        return false;
    }
    table_->clearRelations();
    for (const Relation& relation : std::as_const(relations_)) {
        if (relation.child) {
            relation.child->parents_.removeAll(QPointer<dbGeneralDBServer>(this));
        }
    }
    relations_.clear();
    return true;
}

// The engine's relations are cleared and set again for the remaining children; the forgotten
// child, vanished pointers and closed children are left out.
void dbGeneralDBServer::forgetChild(dbGeneralDBServer* child) {
    if (!table_) {
        return;
    }
    table_->clearRelations();
    QList<Relation> kept;
    for (const Relation& relation : std::as_const(relations_)) {
        if (!relation.child || relation.child == child || !relation.child->table_) {
            continue;
        }
        if (relation.keyBlock) {
            const ServerKeyBlock block = relation.keyBlock;
            table_->setRelation(
                *relation.child->table_, [this, block](const Table&) { return toValue(block(*this)); },
                relation.expression.toStdString());
        } else {
            // The expression compiled when the relation was first set.
            (void)table_->setRelation(*relation.child->table_, relation.expression.toStdString());
        }
        kept.append(relation);
    }
    relations_ = kept;
}

// Whole tables ----------------------------------------------------------------

bool dbGeneralDBServer::AppendDB(dbGeneralDBServer& source) {
    // Both tables must be open, this one writable, and they must not be the same server.
    if (!checkWritable() || !source.checkOpen()) {
        return false;
    }
    if (&source == this) {
        return fail(QStringLiteral("Eine Tabelle kann nicht an sich selbst angehängt werden."));
    }
    // Both buffers are written before the append, and both servers' clients are told afterwards.
    if (!prepareMove() || !source.prepareMove()) {
        return false;
    }
    const Status status = table_->appendFrom(*source.table_);
    source.moved(NOTIFYRECORDCHANGE);
    moved(NOTIFYFILECHANGE);
    return check(status);
}

bool dbGeneralDBServer::AppendDB(const QString& file, const QString& driver) {
    if (!checkWritable()) {
        return false;
    }
    dbGeneralDBServer source;
    // The source is opened shared and read-only, with this table's driver unless one is given, and
    // is closed when the local server goes out of scope.
    if (!source.Init(file, true, true, driver.isEmpty() ? Driver() : driver)) {
        return fail(source.lastError());
    }
    return AppendDB(source);
}

// The copy may move the record, so the position is restored afterwards. The driver name is
// upper-cased before it is passed on.
bool dbGeneralDBServer::CopyDB(const QString& file, const QString& driver) {
    if (!checkOpen() || !prepareMove()) {
        return false;
    }
    const std::uint32_t recno = table_->recNo();
    const bool atEnd = table_->eof();
    const Status status = table_->copyTo(toPath(tableFileName(file)), driver.toUpper().toStdString());
    const Status back = restorePosition(recno, atEnd);
    return check(status.ok() ? back : status);
}

bool dbGeneralDBServer::Pack() {
    if (!checkWritable() || !prepareMove()) {
        return false;
    }
    // Pack and Zap take records out, so the server goes to the top afterwards.
    const Status status = table_->pack();
    const Status top = table_->goTop();
    moved(NOTIFYFILECHANGE);
    return check(status.ok() ? top : status);
}

bool dbGeneralDBServer::Zap() {
    if (!checkWritable() || !prepareMove()) {
        return false;
    }
    const Status status = table_->zap();
    const Status top = table_->goTop();
    moved(NOTIFYFILECHANGE);
    return check(status.ok() ? top : status);
}

// Notifications ---------------------------------------------------------------

bool dbGeneralDBServer::Notify(int kind, const QVariant& description) {
    // While suspended no client is told and the result counts as agreed.
    if (suspended_ > 0) {
        return true;
    }
    bool agreed = true;
    // A client that unregisters while being told is skipped, but every remaining client is still
    // told after one refuses. The result is false if any client refused.
    const QList<ServerListener*> clients = clients_; // a client may leave while it is told
    for (ServerListener* client : clients) {
        if (clients_.contains(client)) {
            agreed = client->serverNotify(*this, kind, description) && agreed;
        }
    }
    return agreed;
}

void dbGeneralDBServer::SuspendNotification() {
    // Suspensions nest: each needs its own ResetNotification.
    ++suspended_;
}

void dbGeneralDBServer::ResetNotification() {
    // Extra resets do not push the count below zero.
    if (suspended_ > 0) {
        --suspended_;
    }
}

void dbGeneralDBServer::RegisterClient(ServerListener* client) {
    // Null clients and clients already registered are ignored.
    if (client && !clients_.contains(client)) {
        clients_.append(client);
    }
}

void dbGeneralDBServer::UnRegisterClient(ServerListener* client) {
    clients_.removeAll(client);
}

// Process-wide ----------------------------------------------------------------

void dbGeneralDBServer::SetDeletedHidden(bool hidden) {
    // The setting lives in Table, so it applies to every server in the process.
    Table::setDeletedHidden(hidden);
}

bool dbGeneralDBServer::DeletedHidden() {
    return Table::deletedHidden();
}

bool dbGeneralDBServer::CreateTable(const QString& file, const FieldList& fields, const QString& driver) {
    // Being static, this sets no lastError_; a failure is only logged.
    const Status status = Table::create(toPath(tableFileName(file)), toStructure(fields), driverName(driver));
    if (!status.ok()) {
        qCDebug(serverLog) << QString::fromStdString(status.message());
    }
    return status.ok();
}

} // namespace tessarin::harrowin
