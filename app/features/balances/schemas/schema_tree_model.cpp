/*
 * Shows a SchemaFold as a one-column Qt item model. setFold turns each entry's parent into flat
 * tables: firstMember_ gives where each slot's members begin in members_, and rowInParent_ gives
 * each entry's row under its parent. With these, rowCount, index and parent answer without
 * scanning the entries. Each index carries its entry number as internal id, and slot 0 is the top
 * level.
 */
#include "balances/schemas/schema_tree_model.h"

#include "balances/schemas/schema_icons.h"

namespace tessarin::balance_schemas {

SchemaTreeModel::SchemaTreeModel(QObject* parent)
    : QAbstractItemModel(parent), icons_(schemaTreeIcons()), firstMember_{0, 0} {}

void SchemaTreeModel::setFold(SchemaFold fold, const QFont& topFont) {
    beginResetModel();
    fold_ = std::move(fold);
    topFont_ = topFont;
    const int entries = int(fold_.entries.size());
    // Counted first, then placed: each slot's members in one run, the most
    // recent entry first.
    firstMember_.assign(std::size_t(entries) + 2, 0);
    for (const SchemaEntry& entry : fold_.entries)
        ++firstMember_[std::size_t(slotOf(entry.parent)) + 1];
    for (std::size_t slot = 1; slot < firstMember_.size(); ++slot)
        firstMember_[slot] += firstMember_[slot - 1];
    members_.assign(std::size_t(entries), 0);
    rowInParent_.assign(std::size_t(entries), 0);
    // Holds each slot's next free position in members_, starting at the slot's first one.
    std::vector<int> placed(firstMember_.begin(), firstMember_.end() - 1);
    // Walking from the last entry to the first puts the most recent entry at row 0, the same order
    // SchemaFold::members gives.
    for (int i = entries - 1; i >= 0; --i) {
        const std::size_t slot = std::size_t(slotOf(fold_.entries.at(i).parent));
        rowInParent_[std::size_t(i)] = placed[slot] - firstMember_[slot];
        members_[std::size_t(placed[slot]++)] = i;
    }
    endResetModel();
}

int SchemaTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const std::size_t slot = std::size_t(parent.isValid() ? slotOf(entryOf(parent)) : 0);
    return firstMember_[slot + 1] - firstMember_[slot];
}

int SchemaTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QModelIndex SchemaTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    const std::size_t slot = std::size_t(parent.isValid() ? slotOf(entryOf(parent)) : 0);
    // hasIndex has checked `row` against rowCount, so the position stays inside the parent's
    // range.
    return createIndex(row, column, quintptr(members_[std::size_t(firstMember_[slot] + row)]));
}

QModelIndex SchemaTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    const int above = fold_.entries.at(entryOf(child)).parent;
    // The sum has parent -1 and so hangs at the top level.
    if (above < 0)
        return {};
    return createIndex(rowInParent_[std::size_t(above)], 0, quintptr(above));
}

QVariant SchemaTreeModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int entry = entryOf(index);
    const SchemaEntry& shown = fold_.entries.at(entry);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return fold_.entryText(entry);
    case Qt::DecorationRole:
        // Area entries (kind 1) take picture 1, and groups and the sum take picture 0.
        return icons_.at(shown.kind == 1 ? 1 : 0);
    case Qt::UserRole:
        return shown.objectId;
    case Qt::FontRole:
        // Only a top-level item, the sum, gets the given font.
        return shown.parent < 0 ? QVariant(topFont_) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags SchemaTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant SchemaTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QString();
    return {};
}

} // namespace tessarin::balance_schemas
