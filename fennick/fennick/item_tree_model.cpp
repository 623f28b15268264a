/*
 * Keeps a tree of rows in heap nodes, each owned by its parent through unique_ptr, under a root
 * node that stands for the top level and holds no cells of its own. Every model index carries the
 * node of its row as internal pointer, the same one for all columns of that row, so nodeOf turns
 * any index back into its row, and parent() climbs through Node::parent with rowOf finding the
 * position among siblings. Columns exist only as captions in headers_; appendColumn and appendRow
 * keep each row's cell list exactly that long. Edit and display values share one slot through
 * storedRole.
 */
#include "fennick/item_tree_model.h"

#include <algorithm>

namespace tessarin::fennick {

// A row: its cells, one per column, and the rows below it; parent is null only for the root.
struct ItemTreeModel::Node {
    Node* parent = nullptr;
    QList<Cell> cells;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Edit and display are one value: a cell shows what was set.
int storedRole(int role) {
    // So setData with the default EditRole changes what data answers for DisplayRole, and the
    // reverse.
    return role == Qt::EditRole ? Qt::DisplayRole : role;
}

} // namespace

ItemTreeModel::ItemTreeModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {}

ItemTreeModel::~ItemTreeModel() = default;

ItemTreeModel::Node* ItemTreeModel::nodeOf(const QModelIndex& index) const {
    // An invalid index stands for the top level, whose rows are the root's children.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

// Linear search among the siblings; node must not be the root, whose parent is null.
int ItemTreeModel::rowOf(const Node* node) {
    const auto& siblings = node->parent->children;
    const auto found =
        std::find_if(siblings.begin(), siblings.end(),
                     [node](const std::unique_ptr<Node>& sibling) { return sibling.get() == node; });
    return static_cast<int>(found - siblings.begin());
}

QModelIndex ItemTreeModel::appendRow(const QList<Cell>& cells, const QModelIndex& parent) {
    // An index of another model would carry a pointer this model cannot read as a Node.
    if (parent.isValid() && parent.model() != this) {
        return {};
    }
    // Rows hang under the first cell of their parent row.
    Node* owner = nodeOf(parent.isValid() ? parent.siblingAtColumn(0) : QModelIndex());
    // The new row goes last, so its number is the current child count.
    const int row = static_cast<int>(owner->children.size());
    auto node = std::make_unique<Node>();
    node->parent = owner;
    // With three columns, five cells keep the first three, and a single cell gets two empty ones
    // appended.
    node->cells = cells.mid(0, columnCount());
    while (node->cells.size() < columnCount()) {
        node->cells.append(Cell());
    }
    const QModelIndex parentIndex =
        owner == root_.get() ? QModelIndex() : createIndex(rowOf(owner), 0, owner);
    beginInsertRows(parentIndex, row, row);
    owner->children.push_back(std::move(node));
    endInsertRows();
    return index(row, 0, parentIndex);
}

QModelIndex ItemTreeModel::appendTexts(const QStringList& texts, const QModelIndex& parent) {
    QList<Cell> cells;
    for (const QString& text : texts) {
        cells.append(Cell{{Qt::DisplayRole, text}});
    }
    return appendRow(cells, parent);
}

void ItemTreeModel::appendColumn(const QString& caption) {
    const int column = columnCount();
    beginInsertColumns(QModelIndex(), column, column);
    // The caption is the column: columnCount grows with headers_.
    headers_.append(Cell{{Qt::DisplayRole, caption}});
    // Every row at every level gets its empty cell.
    std::vector<Node*> pending{root_.get()};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (const std::unique_ptr<Node>& child : node->children) {
            child->cells.append(Cell());
            pending.push_back(child.get());
        }
    }
    endInsertColumns();
}

void ItemTreeModel::clear() {
    // With no rows, rowCount() - 1 would be -1, not a range beginRemoveRows can report.
    if (root_->children.empty()) {
        return;
    }
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    // Destroying the top-level nodes destroys every row below them too.
    root_->children.clear();
    endRemoveRows();
}

int ItemTreeModel::rowCount(const QModelIndex& parent) const {
    // Only the first column of a row has children, matching where appendRow hangs them.
    if (parent.column() > 0) {
        return 0;
    }
    return static_cast<int>(nodeOf(parent)->children.size());
}

int ItemTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return static_cast<int>(headers_.size());
}

QModelIndex ItemTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    // The pointer is the row's own node, not its parent's; hasIndex has already checked row and
    // column against rowCount and columnCount.
    return createIndex(row, column, nodeOf(parent)->children[static_cast<std::size_t>(row)].get());
}

QModelIndex ItemTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) {
        return {};
    }
    Node* owner = nodeOf(child)->parent;
    if (owner == root_.get()) {
        return {};
    }
    return createIndex(rowOf(owner), 0, owner);
}

QVariant ItemTreeModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    // A missing role answers an empty QVariant.
    return nodeOf(index)->cells.value(index.column()).value(storedRole(role));
}

bool ItemTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return false;
    }
    nodeOf(index)->cells[index.column()][storedRole(role)] = value;
    // The notification names the role as passed, EditRole included.
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags ItemTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Without ItemIsEditable views open no editors; setData still works from code.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant ItemTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        // Vertical headers and sections outside the captions get the base class's default.
        return QAbstractItemModel::headerData(section, orientation, role);
    }
    return headers_.at(section).value(storedRole(role));
}

bool ItemTreeModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return false;
    }
    headers_[section][storedRole(role)] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

// Removed nodes are destroyed with their whole subtree.
bool ItemTreeModel::removeRows(int row, int count, const QModelIndex& parent) {
    Node* owner = nodeOf(parent);
    // For three rows, row 1 with count 2 passes (1 + 2 = 3) while count 3 is refused.
    if (parent.column() > 0 || row < 0 || count < 1 ||
        row + count > static_cast<int>(owner->children.size())) {
        return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    owner->children.erase(owner->children.begin() + row, owner->children.begin() + row + count);
    endRemoveRows();
    return true;
}

} // namespace tessarin::fennick
