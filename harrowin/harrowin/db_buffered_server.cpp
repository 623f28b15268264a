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
            return pendingBlank_.contains(pos) ||
                   (it->typeId() == QMetaType::QString && it->toString().trimmed().isEmpty());
        }
    }
    return dbGeneralDBServer::FieldBlank(pos);
}

bool dbBufferedServer::FieldPut(int pos, const QVariant& value) {
    return bufferField(pos, value, false);
}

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
    if (pending_.isEmpty()) {
        pendingRecno_ = RecNo();
    }
    pending_.insert(pos, *stored);
    if (blank) {
        pendingBlank_.insert(pos);
    } else {
        pendingBlank_.remove(pos);
    }
    Notify(NOTIFYFIELDCHANGE, FieldName(pos));
    return true;
}

bool dbBufferedServer::writePending() {
    if (pending_.isEmpty() || !table()) {
        return true;
    }
    if (pendingRecno_ != RecNo()) {
        // Cannot happen through this class; never write a buffer elsewhere.
        clearPending();
        return true;
    }
    QList<int> positions = pending_.keys();
    std::sort(positions.begin(), positions.end());
    const bool written = withRecordLock([&] {
        for (int pos : std::as_const(positions)) {
            // A blanked field is written as nil, which the table stores as
            // all blanks whatever the field's type.
            const Status status = table()->fieldPut(
                pos, pendingBlank_.contains(pos) ? xbase::Value() : toValue(pending_.value(pos)));
            if (!status.ok()) {
                return status;
            }
        }
        return Status::success();
    });
    if (written) {
        clearPending();
    }
    return written;
}

void dbBufferedServer::dropPending() {
    clearPending();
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
    if (Eof()) {
        Notify(NOTIFYRECORDCHANGE);
        return true;
    }
    // Reading the record again picks up what others wrote since.
    return GoTo(RecNo());
}

bool dbBufferedServer::EmptyRecord() {
    if (!checkWritable()) {
        return false;
    }
    if (Eof()) {
        return fail(QStringLiteral("Kein Datensatz ausgewählt."));
    }
    SuspendNotification();
    bool all = true;
    for (int pos = 1; pos <= FCount(); ++pos) {
        all = bufferField(pos, QVariant(), true) && all;
    }
    ResetNotification();
    Notify(NOTIFYFIELDCHANGE);
    return all;
}

bool dbBufferedServer::Changed() const {
    return !pending_.isEmpty() && pendingRecno_ == RecNo();
}

} // namespace tessarin::harrowin
