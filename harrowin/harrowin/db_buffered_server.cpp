/*
 * Adds a write buffer to the general data server. FieldPut keeps normalized values in pending_,
 * keyed by 1-based position and tied to the record pendingRecno_. FieldGet and FieldBlank read
 * them back while the server stands on that record. The base class calls writePending before
 * moves, saves and Close, and dropPending and recordRead after a move. The buffer goes to the
 * table under a record lock once standsAsRead has compared the file's record with reading_, the
 * deleted flag and identifying values taken when the record was read.
 */
#include "harrowin/db_buffered_server.h"

#include "harrowin/value_conversion.h"
#include "xbase/table.h"

#include <algorithm>

namespace tessarin::harrowin {

using xbase::Status;

dbBufferedServer::dbBufferedServer(const QString& file, bool shared, bool readOnly, const QString& driver) {
    Init(file, shared, readOnly, driver);
}

dbBufferedServer::dbBufferedServer(const QFileInfo& fileSpec, bool shared, bool readOnly,
                                   const QString& driver) {
    Init(fileSpec.filePath(), shared, readOnly, driver);
}

dbBufferedServer::~dbBufferedServer() {
    // Here, while the buffer still exists: the base's destructor no longer
    // reaches writePending of this class.
    Close();
}

QVariant dbBufferedServer::FieldGet(int pos) const {
    // Buffered values count only while the server stands on the record they were kept for;
    // elsewhere the table's own values are read.
    if (!pending_.isEmpty() && pendingRecno_ == RecNo()) {
        const auto it = pending_.constFind(pos);
        if (it != pending_.constEnd()) {
            return it.value();
        }
    }
    return dbGeneralDBServer::FieldGet(pos);
}

bool dbBufferedServer::FieldBlank(int pos) const {
    if (!pending_.isEmpty() && pendingRecno_ == RecNo()) {
        const auto it = pending_.constFind(pos);
        if (it != pending_.constEnd()) {
            // A pending value is blank if EmptyRecord marked it or it is text that trims to empty,
            // e.g. "   ". A pending number 0 is not blank unless marked.
            return pendingBlank_.contains(pos) ||
                   (it->typeId() == QMetaType::QString && it->toString().trimmed().isEmpty());
        }
    }
    return dbGeneralDBServer::FieldBlank(pos);
}

bool dbBufferedServer::FieldPut(int pos, const QVariant& value) {
    return bufferField(pos, value, false);
}

// The checks come before anything is kept. storedValue normalizes the value and refuses text the
// field cannot store, so the error shows up now and not when the buffer is written.
bool dbBufferedServer::bufferField(int pos, const QVariant& value, bool blank) {
    if (!checkWritable()) {
        return false;
    }
    if (pos < 1 || pos > FCount()) {
        return fail(QStringLiteral("Das Feld %1 gibt es nicht.").arg(pos));
    }
    if (Eof()) {
        return fail(QStringLiteral("Kein Datensatz ausgewählt."));
    }
    const std::optional<QVariant> stored = storedValue(pos, value);
    if (!stored) {
        return false;
    }
    // The record is fixed by the first buffered field; later puts add to the same buffer.
    if (pending_.isEmpty()) {
        pendingRecno_ = RecNo();
    }
    pending_.insert(pos, *stored);
    if (blank) {
        pendingBlank_.insert(pos);
    } else {
        // A plain put over a field that EmptyRecord blanked drops the blank mark, so the new value
        // is written instead of blanks.
        pendingBlank_.remove(pos);
    }
    Notify(NOTIFYFIELDCHANGE, FieldName(pos));
    return true;
}

// Nothing to write, or no table, counts as success, so moves and Close go ahead.
bool dbBufferedServer::writePending() {
    if (pending_.isEmpty() || !table()) {
        return true;
    }
    if (pendingRecno_ != RecNo()) {
        // Cannot happen through this class; never write a buffer elsewhere.
        clearPending();
        return true;
    }
    // QHash gives its keys in no set order; sorting writes the fields by ascending position.
    QList<int> positions = pending_.keys();
    std::sort(positions.begin(), positions.end());
    const bool written = withRecordLock([&] {
        if (Status stands = standsAsRead(); !stands.ok()) {
            return stands;
        }
        for (int pos : std::as_const(positions)) {
            // A blanked field is written as nil, which the table stores as
            // all blanks whatever the field's type.
            const Status status = table()->fieldPut(
                pos, pendingBlank_.contains(pos) ? xbase::Value() : toValueOfNormalized(pending_.value(pos)));
            if (!status.ok()) {
                return status;
            }
        }
        return Status::success();
    });
    // Only after a successful write is the buffer cleared and the reading taken again, so the next
    // save compares with what this server just wrote. On failure the changes stay buffered.
    if (written) {
        clearPending();
        reading_ = readingOfCurrent();
    }
    return written;
}

void dbBufferedServer::dropPending() {
    clearPending();
}

void dbBufferedServer::recordRead() {
    reading_ = readingOfCurrent();
}

void dbBufferedServer::SetIdentifyingFields(const QStringList& fields) {
    identifyingFields_ = fields;
    reading_ = readingOfCurrent();
}

// With no table or at end of file the reading stays empty (default values).
RecordReading dbBufferedServer::readingOfCurrent() const {
    RecordReading reading;
    if (!table() || Eof()) {
        return reading;
    }
    reading.recno = RecNo();
    reading.deleted = Deleted();
    for (const QString& field : identifyingFields_) {
        // The record's own value, not the buffer's.
        reading.identity << dbGeneralDBServer::FieldGet(FieldPos(field));
    }
    return reading;
}

Status dbBufferedServer::standsAsRead() {
    // The check runs only when reading_ belongs to the current record; otherwise the save is not
    // held back.
    if (reading_.recno != RecNo()) {
        return Status::success();
    }
    // The record is read again from the file under the lock, so the comparison sees what other
    // programs wrote.
    if (Status again = table()->readAgain(); !again.ok()) {
        return again;
    }
    const RecordReading now = readingOfCurrent();
    const QString table = FileSpec().fileName();
    if (now.deleted && !reading_.deleted) {
        return Status::failure(
            QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz gelöscht (%1).")
                .arg(table)
                .toStdString());
    }
    if (now.identity != reading_.identity) {
        QStringList holds;
        // The message names each identifying field with the value it now holds, e.g. "NR 17".
        for (qsizetype i = 0; i < identifyingFields_.size(); ++i) {
            holds << identifyingFields_.at(i) + QLatin1Char(' ') + now.identity.at(i).toString().trimmed();
        }
        return Status::failure(QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz "
                                              "gelöscht und neu vergeben (%1, jetzt %2).")
                                   .arg(table, holds.join(QStringLiteral(", ")))
                                   .toStdString());
    }
    return Status::success();
}

bool dbBufferedServer::RecordStandsAsRead() {
    // This goes through withRecordLock, which needs a writable table, so on a read-only table it
    // returns false.
    return checkOpen() && withRecordLock([this] { return standsAsRead(); });
}

void dbBufferedServer::clearPending() {
    pending_.clear();
    pendingBlank_.clear();
}

bool dbBufferedServer::SaveRecord() {
    return checkOpen() && writePending();
}

bool dbBufferedServer::Refresh() {
    if (!checkOpen()) {
        return false;
    }
    clearPending();
    // At end of file there is no record to read again, but clients are still told.
    if (Eof()) {
        Notify(NOTIFYRECORDCHANGE);
        return true;
    }
    // Reading the record again picks up what others wrote since; which
    // record it is stays what was read before.
    const RecordReading read = reading_;
    const bool moved = GoTo(RecNo());
    if (reading_.recno == read.recno) {
        reading_ = read;
    }
    return moved;
}

bool dbBufferedServer::EmptyRecord() {
    if (!checkWritable()) {
        return false;
    }
    if (Eof()) {
        return fail(QStringLiteral("Kein Datensatz ausgewählt."));
    }
    // Notifications are held back so clients get one NOTIFYFIELDCHANGE with no field name instead
    // of one per field.
    SuspendNotification();
    bool all = true;
    for (int pos = 1; pos <= FCount(); ++pos) {
        // The && puts bufferField first, so every field is still tried after one fails.
        all = bufferField(pos, QVariant(), true) && all;
    }
    ResetNotification();
    Notify(NOTIFYFIELDCHANGE);
    return all;
}

// Becomes false once the server stands on another record, even if the buffer is not yet dropped.
bool dbBufferedServer::Changed() const {
    return !pending_.isEmpty() && pendingRecno_ == RecNo();
}

} // namespace tessarin::harrowin
