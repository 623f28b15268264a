#pragma once
// The list of a balance page: one row per drawing object, the columns of the
// page's kind (code, name, size, the derived hectares or kilometres where the
// kind has them, object id, the three weightings, and an empty last column).
#include "balances/shared/balance_kind.h"
#include "balances/shared/balance_rows.h"
#include "features/tessarin_app_features_export.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace tessarin::balances {

class TESSARIN_APP_FEATURES_EXPORT BalanceListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    BalanceListModel(BalanceKind kind, BalanceRows balance, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column names, in order ("CODE_NR", "BEZEICHNUNG", "AREA_M", ...).
    const QStringList& columnNames() const { return columns_; }
    // Widths in average characters.
    int columnWidthInChars(int column) const;

    const BalanceRows& balance() const { return balance_; }
    BalanceKind kind() const { return kind_; }

private:
    QString textAt(int row, const QString& column) const;

    BalanceKind kind_;
    BalanceRows balance_;
    QStringList columns_;
};

} // namespace tessarin::balances
