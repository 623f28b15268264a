/*
 * Decides which schema rows go with a removed element. subtreeRows walks breadth first from `top`,
 * taking every row whose parent key names a group already reached. removableRows memoises one
 * state per row and keeps a row only if it is locked and, for a group, if all its children are
 * removable.
 */
#include "balances/schemas/schema_removal.h"

#include <QHash>

#include <functional>

namespace tessarin::balance_schemas {

QList<SchemaRow> subtreeRows(const QList<SchemaRow>& schemaRows, const SchemaRow& top) {
    QList<SchemaRow> result{top};
    // Rows are marked by record number, so a row is taken once even if its parent key is reached
    // twice.
    QSet<long> taken{top.recno};
    if (top.isAreaCode())
        return result;
    QSet<QString> visited{top.key()};
    QList<QString> groups{top.key()};
    while (!groups.isEmpty()) {
        const QString key = groups.takeFirst();
        for (const SchemaRow& row : schemaRows) {
            if (taken.contains(row.recno) || row.parentKey() != key)
                continue;
            taken.insert(row.recno);
            result.append(row);
            if (!row.isAreaCode() && !visited.contains(row.key())) {
                visited.insert(row.key());
                groups.append(row.key());
            }
        }
    }
    return result;
}

QSet<long> removableRows(const QList<SchemaRow>& rows, const QSet<long>& locked) {
    QHash<QString, QList<int>> children; // by parent key
    for (int i = 0; i < rows.size(); ++i)
        children[rows.at(i).parentKey()].append(i);
    enum class State { Unknown, Visiting, Yes, No };
    QList<State> state(rows.size(), State::Unknown);
    std::function<bool(int)> removable = [&](int i) {
        if (state.at(i) == State::Visiting)
            return true; // a circle: decided where it was entered
        if (state.at(i) != State::Unknown)
            return state.at(i) == State::Yes;
        state[i] = State::Visiting;
        bool result = locked.contains(rows.at(i).recno);
        if (!rows.at(i).isAreaCode()) {
            // A group naming itself as parent would list itself among its children, so that case
            // is skipped.
            for (int child : children.value(rows.at(i).key()))
                if (child != i && !removable(child))
                    result = false;
        }
        state[i] = result ? State::Yes : State::No;
        return result;
    };
    QSet<long> result;
    for (int i = 0; i < rows.size(); ++i)
        if (removable(i))
            result.insert(rows.at(i).recno);
    return result;
}

} // namespace tessarin::balance_schemas
