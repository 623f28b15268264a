/*
 * Keeps a growing copy of a data server's records as table rows. fetchMore reads the next batch
 * after the last row read, under KeepPosition, which suspends notification and restores the
 * current record. The server's notifications then refresh, add or remove single rows, or reset the
 * whole model. rows_ and rowByRecno_ must stay in step, the second mapping each record number to
 * its index in the first. Edits go through setData into the server by 1-based field position, and
 * a text the server refuses is kept in refused_ and shown instead of the record's value until
 * forgetRefused drops it.
 */
#include "binding/server_table_model.h"

#include "binding/field_format.h"
#include "harrowin/db_general_db_server.h"

#include <QHashFunctions>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::NOTIFYAPPEND;
using tessarin::harrowin::NOTIFYCLOSE;
using tessarin::harrowin::NOTIFYDELETE;
using tessarin::harrowin::NOTIFYFIELDCHANGE;
using tessarin::harrowin::NOTIFYRECORDCHANGE;

namespace tessarin::binding {

namespace {

// Reads rows without anyone bound to the server hearing of it, and puts the
// server back on its record afterwards.
class KeepPosition {
public:
    // Remembers the record, and whether the server stood past its end, before notification is
    // suspended, so that the destructor can put the server back.
    explicit KeepPosition(dbGeneralDBServer& server)
        : server_(server), recno_(server.RecNo()), atEnd_(server.Eof()) {
        server_.SuspendNotification();
    }
    ~KeepPosition() {
        // Past the end there is no record number to return to, so the destructor goes to the last
        // record and one step further to get back to end of file. The position is restored before
        // notification resumes.
        if (atEnd_) {
            if (server_.GoBottom()) {
                server_.Skip(1);
            }
        } else {
            server_.GoTo(recno_);
        }
        server_.ResetNotification();
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    dbGeneralDBServer& server_;
    long recno_;
    bool atEnd_;
};

} // namespace

ServerTableModel::ServerTableModel(dbGeneralDBServer* server, bool listen, QObject* parent)
    : QAbstractTableModel(parent), server_(server) {
    if (server == nullptr) {
        complete_ = true;
        return;
    }
    for (const FieldDescriptor& field : server->DBStruct()) {
        names_ << field.name;
        // Types are upper-cased once, so data, setData and flags can compare them with single
        // capital letters.
        types_ << field.type.toUpper();
        decimals_ << field.decimals;
    }
    if (listen) {
        server->RegisterClient(this);
        listening_ = true;
    }
    // A server that is not in use has no rows to read.
    complete_ = !server->Used();
}

ServerTableModel::~ServerTableModel() {
    // The QPointer is null once the server is gone, and only a model that registered unregisters.
    if (listening_ && !server_.isNull()) {
        server_->UnRegisterClient(this);
    }
}

long ServerTableModel::recordAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_.at(row).recno : 0;
}

int ServerTableModel::rowOf(long recno) const {
    return rowByRecno_.value(recno, -1);
}

QModelIndex ServerTableModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) {
        return QModelIndex();
    }
    return createIndex(row, column, static_cast<quintptr>(qHashMulti(0, row, column)));
}

int ServerTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ServerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

int ServerTableModel::columnOf(const QString& fieldName) const {
    for (int column = 0; column < names_.size(); ++column) {
        if (names_.at(column).compare(fieldName, Qt::CaseInsensitive) == 0) {
            return column;
        }
    }
    return -1;
}

QString ServerTableModel::fieldType(int column) const {
    return column >= 0 && column < types_.size() ? types_.at(column) : QString();
}

QVariant ServerTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return QVariant();
    }
    const QVariant& value = rows_.at(index.row()).values.value(index.column());
    const QString type = fieldType(index.column());
    const auto refused = refused_.constFind({rows_.at(index.row()).recno, index.column()});
    // Logical cells answer only the check-state role and return nothing for display, so no text
    // appears beside the box.
    if (type == QLatin1String("L")) {
        if (role == Qt::CheckStateRole) {
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return refused != refused_.cend() ? *refused
                                          : displayText(value, type, decimals_.value(index.column()));
    case Qt::TextAlignmentRole:
        return type == QLatin1String("N") ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return QVariant();
    }
}

bool ServerTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (server_.isNull() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    const QString type = fieldType(index.column());
    QVariant stored;
    // A check state becomes a bool, and typed text goes through parseText. Text that parseText
    // cannot read returns false with no writeRefused and no kept text.
    if (type == QLatin1String("L") && role == Qt::CheckStateRole) {
        stored = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole) {
        const std::optional<QVariant> parsed = parseText(value.toString(), type);
        if (!parsed) {
            return false;
        }
        stored = *parsed;
    } else {
        return false;
    }
    const long recno = rows_.at(index.row()).recno;
    // The server must stand on the row's record before the write; GoTo is skipped when it already
    // does.
    if (server_->RecNo() != recno && !server_->GoTo(recno)) {
        return false;
    }
    // The server's notification brings the new value into the row.
    if (!server_->FieldPut(index.column() + 1, stored)) {
        // Only a typed text is kept for correction; a refused check change leaves the cell showing
        // what the record holds.
        if (role == Qt::EditRole) {
            refused_.insert({recno, index.column()}, value.toString());
            emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        }
        emit writeRefused(server_->lastError());
        return false;
    }
    forgetRefused(recno, index.column());
    return true;
}

void ServerTableModel::forgetRefused(long recno, int column) {
    // If nothing was removed there is nothing to repaint, and a record not among the rows read
    // gets no signal.
    if (refused_.remove({recno, column}) == 0) {
        return;
    }
    if (const int row = rowOf(recno); row >= 0) {
        emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole, Qt::EditRole});
    }
}

void ServerTableModel::dropRefusedEdits() {
    // The keys are copied first because forgetRefused removes entries from refused_ while the loop
    // runs.
    const QList<QPair<long, int>> cells = refused_.keys();
    for (const auto& [recno, column] : cells) {
        forgetRefused(recno, column);
    }
}

QVariant ServerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    if (orientation == Qt::Horizontal) {
        return section >= 0 && section < names_.size() ? QVariant(names_.at(section)) : QVariant();
    }
    return section >= 0 && section < rows_.size() ? QVariant(qlonglong(rows_.at(section).recno)) : QVariant();
}

Qt::ItemFlags ServerTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Cells become editable only while the server exists and is writable; logical columns are
    // checked instead of edited.
    if (!server_.isNull() && !server_->ReadOnly()) {
        flags |=
            fieldType(index.column()) == QLatin1String("L") ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return flags;
}

bool ServerTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !complete_ && !resetting_ && !server_.isNull();
}

QVector<QVariant> ServerTableModel::readCurrent() const {
    QVector<QVariant> values;
    values.reserve(names_.size());
    // Field positions on the server start at 1, so column c reads position c + 1, the same
    // position setData writes.
    for (int pos = 1; pos <= names_.size(); ++pos) {
        values << server_->FieldGet(pos);
    }
    return values;
}

void ServerTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    QVector<Row> batch;
    {
        KeepPosition keep(*server_);
        // The first batch starts at the top, and each later batch goes to the last record read and
        // steps past it.
        bool placed =
            rows_.isEmpty() ? server_->GoTop() : server_->GoTo(rows_.last().recno) && server_->Skip(1);
        if (!placed && !server_->Eof()) {
            // The server cannot move (its record could not be written): show
            // what we have and try again after the next reset.
            complete_ = true;
            return;
        }
        while (!server_->Eof() && batch.size() < batch_) {
            // A record already among the rows, such as one added after an append, is not read
            // twice.
            if (!rowByRecno_.contains(server_->RecNo())) {
                batch.append(Row{server_->RecNo(), readCurrent()});
            }
            if (!server_->Skip(1)) {
                break;
            }
        }
        // The model is complete only when the loop reached end of file; a failed Skip leaves
        // complete_ false, so a later fetch tries again. With 600 records and a batch of 256,
        // three fetches read 256, 256 and 88 rows.
        complete_ = server_->Eof();
    }
    // The block above has already ended, so the server is back on its record and notifying again
    // before views hear of the new rows.
    if (batch.isEmpty()) {
        return;
    }
    const int first = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(batch.size()) - 1);
    for (Row& row : batch) {
        // Each record maps to the index it is about to get in rows_, taken before the append.
        rowByRecno_.insert(row.recno, static_cast<int>(rows_.size()));
        rows_.append(std::move(row));
    }
    endInsertRows();
}

void ServerTableModel::reload() {
    resetTo(server_.isNull() || !server_->Used());
}

void ServerTableModel::resetTo(bool complete) {
    // Views ask for rows while the reset is announced; they get them after.
    resetting_ = true;
    beginResetModel();
    rows_.clear();
    rowByRecno_.clear();
    complete_ = complete;
    endResetModel();
    resetting_ = false;
}

void ServerTableModel::updateCurrentRow() {
    if (server_.isNull() || !server_->Used() || server_->Eof()) {
        return;
    }
    // Only a row already read is refreshed, and all its fields are read again.
    const int row = rowOf(server_->RecNo());
    if (row < 0) {
        return;
    }
    rows_[row].values = readCurrent();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ServerTableModel::addCurrentRow() {
    if (server_.isNull() || !server_->Used() || server_->Eof()) {
        return;
    }
    const long recno = server_->RecNo();
    if (rowOf(recno) >= 0) {
        updateCurrentRow();
        return;
    }
    // A record behind the rows not yet read is met when the view gets there.
    if (!complete_) {
        return;
    }
    // With every row already read, the new record goes at the end, whatever its place in the
    // server's order.
    const int row = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), row, row);
    rowByRecno_.insert(recno, row);
    rows_.append(Row{recno, readCurrent()});
    endInsertRows();
}

void ServerTableModel::removeCurrentRow() {
    if (server_.isNull()) {
        return;
    }
    const int row = rowOf(server_->RecNo());
    if (row < 0) {
        return;
    }
    // When deleted records stay visible, the row remains and only shows its new state.
    if (!dbGeneralDBServer::DeletedHidden()) {
        updateCurrentRow();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows_.removeAt(row);
    // Rows after the removed one move up by one, so the whole map is rebuilt.
    rowByRecno_.clear();
    for (int i = 0; i < rows_.size(); ++i) {
        rowByRecno_.insert(rows_.at(i).recno, i);
    }
    endRemoveRows();
}

bool ServerTableModel::serverNotify(dbGeneralDBServer&, int kind, const QVariant& description) {
    switch (kind) {
    case NOTIFYFIELDCHANGE:
        // A value the program puts into a field replaces a refused text.
        if (!server_.isNull() && server_->Used() && !server_->Eof()) {
            // columnOf gives -1 for an unknown field name, and that matches no refused entry.
            forgetRefused(server_->RecNo(), columnOf(description.toString()));
        }
        updateCurrentRow();
        break;
    case NOTIFYRECORDCHANGE:
        updateCurrentRow();
        break;
    case NOTIFYAPPEND:
    case NotifyShowCurrent:
        addCurrentRow();
        break;
    case NOTIFYDELETE:
        removeCurrentRow();
        break;
    case NOTIFYCLOSE:
        // After a close nothing remains to read, so all refused texts go and the reset marks the
        // model complete.
        refused_.clear();
        resetTo(true);
        break;
    default:
        // Any other notification starts again from the top.
        reload();
        break;
    }
    return true;
}

} // namespace tessarin::binding
