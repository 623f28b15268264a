#pragma once
// The fold of an area balance into an area-balance schema: every balance
// record whose code the schema holds becomes an area entry under its group,
// the groups are collected up to the schema's sum, and every group and the
// sum carry the total of the areas below them. The same entries give the
// tree of the schema view, its printout and its worksheet.
//
// Codes match whole (a record with an empty code matches nothing); a parent
// is always a group or the sum, found by its key. A record whose chain of
// parents breaks off or runs in a circle is counted as not in the schema, so
// a damaged schema never hides areas silently and never loops.
#include "balances/schemas/schema_rows.h"
#include "balances/shared/balance_rows.h"
#include "features/tessarin_app_features_export.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessarin::balance_schemas {

struct SchemaEntry {
    QString name;       // area: the record's designation; group, sum: the key
    QString code;       // area: the record's code, trimmed; otherwise ""
    int kind = 0;       // the schema row's ART: 1 area, 0 group or sum
    QString parentName; // the PARENTNAME of the entry's schema row ("ROOT" for the sum)
    double value = 0;   // square metres: the area, or the total below
    QString objectId;   // area: the record's object id, trimmed; otherwise ""
    int parent = -1;    // index of the entry it hangs under; -1 for the sum
};

} // namespace tessarin::balance_schemas

Q_DECLARE_TYPEINFO(tessarin::balance_schemas::SchemaEntry, Q_RELOCATABLE_TYPE);

namespace tessarin::balance_schemas {

struct TESSARIN_APP_FEATURES_EXPORT SchemaFold {
    // Area entries in balance order, then the groups in the order they were
    // met, then the sum; empty when no record is in the schema.
    QList<SchemaEntry> entries;
    int recordCount = 0;
    int notInSchema = 0;
    // The codes of the records left out (trimmed, upper case), in balance order.
    QStringList missingCodes;
    int decimals = 0; // of the balance's area field

    // "12 Flächen vorhanden, 3 Flächen nicht im Schema enthalten!"
    QString infoLine() const;
    // The entry's text in the tree and the printout: name, "    (", the
    // value as a German reads it, " m²)".
    QString entryText(int index) const;
    // Indexes of the entries that hang under `parent` (-1: the top level, the
    // sum), in the order they are shown: the most recent entry first.
    QList<int> members(int parent) const;
    // The members of every entry at once (key -1: the top level), each list
    // in the order members() gives: for walking the whole tree, where asking
    // members() entry by entry would scan the list once per entry.
    QHash<int, QList<int>> allMembers() const;
};

// `rows`: the rows of one schema in the order "EBENE" (readSchemaRows).
TESSARIN_APP_FEATURES_EXPORT SchemaFold foldBalance(const balances::BalanceRows& balance,
                                                    const QList<SchemaRow>& rows);

// One line of the schema's printout and worksheet.
struct PrintLine {
    QString text;     // as the entry's tree item
    QString name;     // the entry's name
    int level = 1;    // 1 for the sum, one more than its parent's otherwise
    double value = 0; // the entry's square metres
};

// The sum first, then depth first every member right after its parent, in the
// order of the tree. Every entry of the fold gets its line.
TESSARIN_APP_FEATURES_EXPORT QList<PrintLine> printLines(const SchemaFold& fold);

} // namespace tessarin::balance_schemas
