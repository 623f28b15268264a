#pragma once
// The tree of a drawing's balance objects: a root, and under it one category
// per balance table with records (areas, lines, points), each holding one
// item per object with its code, designation and size.
#include <QString>

namespace tessarin::fennick {
class ItemTreeModel;
}

namespace tessarin::balances {

// Roles of the tree's items besides text, picture and font.
enum ObjectTreeRole {
    ObjectIdRole = Qt::UserRole + 1, // the object id; empty for the root and the categories
    ItemKeyRole,                     // "VKRXROOT", "FLAECHEN", ..., or code + object id
};

// Fills `model` anew from the tables "FL_", "LI_" and "ME_" + `name` in
// `folder`. A name that is no plain file name reads no table.
void fillObjectTree(fennick::ItemTreeModel& model, const QString& folder, const QString& name);

} // namespace tessarin::balances
