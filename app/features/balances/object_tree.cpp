/*
 * Builds the tree of a drawing's balance objects in an ItemTreeModel. fillObjectTree clears the
 * model and appends a bold root item. For each category whose table file resolves, addCategory
 * reads that table's rows and appends a bold category item with one child per object. Every item
 * comes from cell(), which stores the text, the icon, an optional bold font and the ItemKeyRole
 * and ObjectIdRole values.
 */
#include "balances/object_tree.h"

#include "balance_tables/balance_table_file.h"
#include "balances/balance_icons.h"
#include "balances/shared/balance_rows.h"
#include "fennick/item_tree_model.h"
#include "harrowin/my_server.h"

#include <QFont>

using tessarin::harrowin::MyServer;

namespace tessarin::balances {

namespace {

struct Category {
    const char* kind;
    const char* key;
    const char* text;
    int image;        // in balanceIcons()
    const char* unit; // "" for points: no size shown
};

const Category categories[] = {
    {"FL", "FLAECHEN", "Flächen", 1, "m²"},
    {"LI", "LINIEN", "Linien", 2, "m"},
    {"ME", "PUNKTE", "Punkte", 3, ""},
};

// The root and category items pass no object id, so their ObjectIdRole holds an empty string,
// while ItemKeyRole always gets `key`.
fennick::ItemTreeModel::Cell cell(const QString& text, const QIcon& icon, bool bold, const QString& key,
                                  const QString& objectId = QString()) {
    fennick::ItemTreeModel::Cell result;
    result.insert(Qt::DisplayRole, text);
    result.insert(Qt::DecorationRole, icon);
    if (bold) {
        QFont font;
        font.setBold(true);
        result.insert(Qt::FontRole, font);
    }
    result.insert(ItemKeyRole, key);
    result.insert(ObjectIdRole, objectId);
    return result;
}

// The text is code, a space, the name, then for areas and lines the size and unit in parentheses,
// with the unit written directly after the size text without a space.
QString objectText(const BalanceRow& row, const Category& category, int decimals) {
    QString text = row.code + QLatin1Char(' ') + row.name;
    if (*category.unit != '\0')
        text += QStringLiteral(" (") + sizeText(row.size, decimals) + QString::fromUtf8(category.unit) +
                QLatin1Char(')');
    return text;
}

void addCategory(fennick::ItemTreeModel& model, const QModelIndex& root,
                 const balance_tables::BalanceTableFile& file, const Category& category,
                 const QList<QIcon>& icons) {
    // A missing file, an unopened table or a table without rows adds no category item at all, not
    // an empty one.
    if (!file.exists())
        return;
    MyServer table(file.tablePath(), true, true, QStringLiteral("DBFCDX"));
    if (!table.Used())
        return;
    // The objects in the order they were written.
    table.SetOrder(0);
    const BalanceRows balance = readBalanceRows(table);
    // The rows are already copied into `balance`, so the table is closed before the model is
    // touched.
    table.Close();
    if (balance.rows.isEmpty())
        return;
    const QIcon& icon = icons.at(category.image);
    const QModelIndex parent = model.appendRow(
        {cell(QString::fromUtf8(category.text), icon, true, QString::fromLatin1(category.key))}, root);
    // Rows with an empty code are skipped, so a table whose rows all lack a code still adds its
    // category item, just without children.
    for (const BalanceRow& row : balance.rows) {
        if (row.code.isEmpty())
            continue;
        // The key joins code and shown id, so two objects sharing a code still get different
        // ItemKeyRole values.
        const QString id = row.shownId();
        model.appendRow({cell(objectText(row, category, balance.decimals), icon, false, row.code + id, id)},
                        parent);
    }
}

} // namespace

void fillObjectTree(fennick::ItemTreeModel& model, const QString& folder, const QString& name) {
    model.clear();
    const QList<QIcon> icons = balanceIcons();
    const QModelIndex root = model.appendRow(
        {cell(QStringLiteral("Kardune-Objekte"), icons.at(0), true, QStringLiteral("VKRXROOT"))});
    // Categories are tried in array order (areas, lines, points); the root item stays even when no
    // category adds anything.
    for (const Category& category : categories)
        if (const auto file = balance_tables::balanceTableFile(balance_tables::balanceFolder(folder), name,
                                                               QString::fromLatin1(category.kind)))
            addCategory(model, root, *file, category, icons);
}

} // namespace tessarin::balances
