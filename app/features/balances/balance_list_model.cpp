/*
 * A table model over a balance's rows, with columns drawn from a fixed list that gives each
 * column's name, width in characters and alignment. The constructor keeps every column except
 * AREA_HA when the kind has no derived divisor. The other members look columns up by name, so cell
 * text, alignment and headers follow the kept list. Display text is worked out from the row and
 * the kind's texts on each request, not cached.
 */
#include "balances/balance_list_model.h"

namespace tessarin::balances {

namespace {

struct ColumnSpec {
    const char* name;
    int widthInChars;
    Qt::Alignment alignment;
};

// This order is the model's column order. The names also pick the cell text and header, so
// renaming an entry means renaming it in textAt and headerData too.
const ColumnSpec columnSpecs[] = {
    {"CODE_NR", 5, Qt::AlignLeft},   {"BEZEICHNUNG", 30, Qt::AlignLeft}, {"AREA_M", 10, Qt::AlignRight},
    {"AREA_HA", 10, Qt::AlignRight}, {"OBJEKT_ID", 10, Qt::AlignRight},  {"WERT1", 5, Qt::AlignRight},
    {"WERT2", 5, Qt::AlignRight},    {"WERT3", 5, Qt::AlignRight},       {"Dummy", 1, Qt::AlignLeft},
};

const ColumnSpec& specOf(const QString& name) {
    for (const ColumnSpec& spec : columnSpecs)
        if (name == QLatin1String(spec.name))
            return spec;
    // An unknown name falls back to the first spec. For example, an out-of-range column in
    // columnWidthInChars yields an empty name and gets width 5.
    return columnSpecs[0];
}

} // namespace

BalanceListModel::BalanceListModel(BalanceKind kind, BalanceRows balance, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind), balance_(std::move(balance)) {
    const bool withDerived = balanceTexts(kind).derivedDivisor > 0;
    for (const ColumnSpec& spec : columnSpecs)
        if (withDerived || QLatin1String(spec.name) != QLatin1String("AREA_HA"))
            columns_ << QString::fromLatin1(spec.name);
}

int BalanceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(balance_.rows.size());
}

int BalanceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

int BalanceListModel::columnWidthInChars(int column) const {
    return specOf(columns_.value(column)).widthInChars;
}

QString BalanceListModel::textAt(int row, const QString& column) const {
    const BalanceRow& record = balance_.rows.at(row);
    if (column == QLatin1String("CODE_NR"))
        return record.code;
    if (column == QLatin1String("BEZEICHNUNG"))
        return record.name;
    if (column == QLatin1String("OBJEKT_ID"))
        return record.shownId();
    if (column == QLatin1String("Dummy"))
        return {};
    // Value texts are built only for the columns that need them, after the plain text columns have
    // returned.
    const BalanceValueTexts values = valueTexts(record, balanceTexts(kind_), balance_.decimals);
    if (column == QLatin1String("AREA_M"))
        return values.size;
    if (column == QLatin1String("AREA_HA"))
        return values.derived;
    // WERT1 to WERT3 pick the weighting by their last digit; WERT2 reads weights[1].
    return values.weights[column.right(1).toInt() - 1];
}

QVariant BalanceListModel::data(const QModelIndex& index, int role) const {
    // Indexes outside the current rows or columns are rejected before columns_.at, which needs an
    // in-range position.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QString& column = columns_.at(index.column());
    if (role == Qt::DisplayRole)
        return textAt(index.row(), column);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(specOf(column).alignment | Qt::AlignVCenter);
    return {};
}

QVariant BalanceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers have content; vertical sections get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const QString& column = columns_.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(specOf(column).alignment | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const BalanceTexts& texts = balanceTexts(kind_);
    if (column == QLatin1String("CODE_NR"))
        return QStringLiteral("Schlüssel");
    if (column == QLatin1String("BEZEICHNUNG"))
        return QStringLiteral("Bezeichnung");
    if (column == QLatin1String("AREA_M"))
        return texts.sizeHeading;
    if (column == QLatin1String("AREA_HA"))
        return texts.derivedHeading;
    if (column == QLatin1String("OBJEKT_ID"))
        return QStringLiteral("Objekt-ID");
    // WERT columns are titled by their trailing digit, e.g. "Wert 3".
    if (column.startsWith(QLatin1String("WERT")))
        return QStringLiteral("Wert ") + column.right(1);
    return QString();
}

} // namespace tessarin::balances
