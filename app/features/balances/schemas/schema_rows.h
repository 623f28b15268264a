#pragma once
// The rows of one area-balance schema as the view, the printout and the
// editor read them from "FlBilDef.DBF", and the keys by which rows name
// their parents: the trimmed name in upper case.
#include <QList>
#include <QString>

namespace tessarin::harrowin {
class dbGeneralDBServer;
} // namespace tessarin::harrowin

namespace tessarin::balance_schemas {

// The parent marker of a schema's sum row.
inline const QString rootMarker = QStringLiteral("ROOT");

struct SchemaRow {
    long recno = 0;
    int bilNr = 0;
    int ebene = 0;
    int art = 0;        // 0 sum or group, 1 area code
    QString name;       // trimmed
    QString code;       // trimmed
    QString parentCode; // trimmed
    QString parentName; // trimmed, as stored

    bool isAreaCode() const { return art == 1; }
    bool isSum() const;
    // The key by which children name this row.
    QString key() const;
    // The key of this row's parent ("ROOT" for the sum).
    QString parentKey() const;
};

// The key of a name: trimmed, upper case under the fixed Windows-1252 map.
QString schemaKey(const QString& name);
// The schema number as every order's key begins with it: three characters,
// right-aligned (STR(BIL_NR,3,0)).
QString schemaNumberKey(int bilNr);

// Every row of schema `bilNr` in the order "EBENE" (the sum first, then the
// rows in the order they were appended). The table's order and record are
// put back afterwards.
QList<SchemaRow> readSchemaRows(harrowin::dbGeneralDBServer& rows, int bilNr);
// The current record of the row table.
SchemaRow currentSchemaRow(const harrowin::dbGeneralDBServer& rows);

} // namespace tessarin::balance_schemas
