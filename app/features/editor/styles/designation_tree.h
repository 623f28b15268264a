#pragma once
// The catalogue as a tree of chapters, groups and designations. The records
// are read first, in one pass over the catalogue without letting events
// run, so that a DDE request that moves the shared catalogue cannot come
// between two records; the tree is then built from the list. A record goes
// under the most recent group, else the most recent chapter, else the root:
// the tree follows the catalogue's code order, not the digits of the codes.
#include "features/tessarin_app_features_export.h"
#include "fennick/item_tree_model.h"

#include <QList>
#include <QString>

namespace tessarin::harrowin {
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::editor {

struct DesignationRecord {
    QString code;     // trimmed CODE_NR
    QString name;     // trimmed TYPUS
    int topology = 0; // FLAECHE: 1 area, 2 line, 3 point, anything else a heading
};

enum class DesignationLevel { Designation = 0, Group = 1, Chapter = 2 };

// Characters 3 to 5 "000" a chapter, else characters 4 and 5 "00" a group.
DesignationLevel levelOfCode(const QString& code);

// The item roles beside text, image and font.
inline constexpr int DesignationKeyRole = Qt::UserRole + 1;      // the code, "VKRXROOT" for the root
inline constexpr int DesignationTopologyRole = Qt::UserRole + 2; // FLAECHE of the record
inline const QString designationRootKey = QStringLiteral("VKRXROOT");

// The records with a code, in the catalogue's order. The catalogue is left
// on its first record, its notifications as they were.
QList<DesignationRecord> readDesignations(harrowin::MyServer& catalogue);

// Empties the one-column model and fills it: the root "Festsetzungen", bold,
// and an item per record. Answers the root's index.
TESSARIN_APP_FEATURES_EXPORT QModelIndex fillDesignationTree(fennick::ItemTreeModel& model,
                                                             const QList<DesignationRecord>& records);

// Whether the item of that key is the root or a chapter heading, which are
// never drawn.
bool isRootOrChapter(const QString& key);

} // namespace tessarin::editor
