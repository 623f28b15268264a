#pragma once
// The item model behind the program's trees and lists: rows of cells under a
// parent row, each cell holding its values by role (text, image, the caller's
// own data), and column captions by role. The views show it; the windows fill
// it. Read-only for the views: nothing is edited in place.
#include "fennick/fennick_export.h"
#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QVariant>

#include <memory>
#include <vector>

namespace tessarin::fennick {

class FENNICK_EXPORT ItemTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // A cell's values by role (Qt::DisplayRole, Qt::DecorationRole, ...).
    using Cell = QMap<int, QVariant>;

    explicit ItemTreeModel(QObject* parent = nullptr);
    ~ItemTreeModel() override;

    // Appends a row under `parent` (the top level when invalid) and answers
    // the index of its first cell. Cells beyond the column count are dropped;
    // missing ones are empty.
    QModelIndex appendRow(const QList<Cell>& cells, const QModelIndex& parent = QModelIndex());
    // The same for a row of texts.
    QModelIndex appendTexts(const QStringList& texts, const QModelIndex& parent = QModelIndex());
    // Appends a column with its caption; the rows get an empty cell.
    void appendColumn(const QString& caption);
    // Removes every row; the columns stay.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    static int rowOf(const Node* node);

    std::unique_ptr<Node> root_;
    QList<Cell> headers_;
};

} // namespace tessarin::fennick
