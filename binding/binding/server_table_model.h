#pragma once
// The browse view's model: one row per visible record of a data server, one
// column per field. Rows are read in batches as the view scrolls, so a large
// table opens at once. The server's current record is kept while rows are
// read, and nobody bound to the server hears of the reading. Edits go into the
// server's record buffer like edits in the form; a text the server refuses
// stays in its cell as typed, to be corrected, until it is taken, dropped,
// or the program puts a value into that field.
#include "binding/tessarin_binding_export.h"
#include "harrowin/db_general_db_server.h"
#include "harrowin/server_listener.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QVector>

namespace tessarin::binding {

class TESSARIN_BINDING_EXPORT ServerTableModel : public QAbstractTableModel, public harrowin::ServerListener {
    Q_OBJECT
public:
    // Notification a window sends its browse view when a record was added
    // behind the server's back (the copy of a record): show the current one.
    static constexpr int NotifyShowCurrent = 10;

    // With `listen` the model registers with the server; a window that
    // listens itself passes its notifications to serverNotify().
    explicit ServerTableModel(harrowin::dbGeneralDBServer* server, bool listen = true,
                              QObject* parent = nullptr);
    ~ServerTableModel() override;

    harrowin::dbGeneralDBServer* server() const { return server_; }
    // Rows read per batch.
    void setBatchSize(int rows) { batch_ = qMax(1, rows); }

    // The record number a row shows, 0 for none; the row of a record, -1 when
    // it has not been read.
    long recordAt(int row) const;
    int rowOf(long recno) const;

    // Each cell's index carries an id spread over its row and column. Qt
    // keeps the persistent indexes of a model (those a screen reader's view
    // of every cell holds) in a hash of row * 16 + column + id: with more
    // than sixteen fields, thousands of cells of a table share a few values,
    // and dropping them when the view closes or resets takes minutes.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // False, after writeRefused when the server refused the value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Forgets every row read and starts again from the top.
    void reload();

    // Whether a cell holds a text the server refused.
    bool hasRefusedEdits() const { return !refused_.isEmpty(); }
    // The cells show what their records hold again.
    void dropRefusedEdits();

    bool serverNotify(harrowin::dbGeneralDBServer& server, int kind, const QVariant& description) override;

signals:
    // The server refused an edit, for `reason`.
    void writeRefused(const QString& reason);

private:
    struct Row {
        long recno = 0;
        QVector<QVariant> values;
    };

    QVector<QVariant> readCurrent() const;
    void updateCurrentRow();
    void addCurrentRow();
    void removeCurrentRow();
    QString fieldType(int column) const;
    // The column of a field (names without regard to case), -1 for none.
    int columnOf(const QString& fieldName) const;
    // Forgets the refused text of a cell and shows it anew.
    void forgetRefused(long recno, int column);
    void resetTo(bool complete);

    QPointer<harrowin::dbGeneralDBServer> server_;
    QVector<Row> rows_;
    QHash<long, int> rowByRecno_;
    QStringList names_;
    QStringList types_;
    QVector<int> decimals_;
    // The refused texts by record number and column.
    QHash<QPair<long, int>, QString> refused_;
    int batch_ = 256;
    bool complete_ = false;
    bool listening_ = false;
    bool resetting_ = false;
};

} // namespace tessarin::binding
