/*
 * Reads the rows of one schema from the definition table and derives the keys rows use to name
 * their parents. readSchemaRows remembers the table's order, record and end state, then seeks the
 * schema number under order "EBENE" and copies rows with currentSchemaRow while the number
 * matches. Afterwards it restores the table's position.
 */
#include "balances/schemas/schema_rows.h"

#include "harrowin/db_general_db_server.h"
#include "win/upper_name.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::balance_schemas {

bool SchemaRow::isSum() const {
    return parentKey() == rootMarker;
}

QString SchemaRow::key() const {
    return schemaKey(name);
}

QString SchemaRow::parentKey() const {
    return schemaKey(parentName);
}

QString schemaKey(const QString& name) {
    return win::upperName(name.trimmed());
}

QString schemaNumberKey(int bilNr) {
    // The number is right-aligned with spaces to at least three characters, so 7 gives "  7"; 1234
    // gives "1234" and is not cut.
    return QStringLiteral("%1").arg(bilNr, 3);
}

SchemaRow currentSchemaRow(const dbGeneralDBServer& rows) {
    SchemaRow row;
    row.recno = rows.RecNo();
    row.bilNr = rows.FieldGet("BIL_NR").toInt();
    row.ebene = rows.FieldGet("EBENE").toInt();
    row.art = rows.FieldGet("ART").toInt();
    row.name = rows.FieldGet("NAME").toString().trimmed();
    row.code = rows.FieldGet("CODE_NR").toString().trimmed();
    row.parentCode = rows.FieldGet("PARENTCODE").toString().trimmed();
    row.parentName = rows.FieldGet("PARENTNAME").toString().trimmed();
    return row;
}

QList<SchemaRow> readSchemaRows(dbGeneralDBServer& rows, int bilNr) {
    QList<SchemaRow> result;
    if (!rows.Used())
        return result;
    const QString order = rows.OrderName();
    const long recno = rows.RecNo();
    const bool atEnd = rows.Eof();
    rows.SetOrder(QStringLiteral("EBENE"));
    // A seek matches by the key's beginning; the loop checks the number.
    if (rows.Seek(schemaNumberKey(bilNr))) {
        for (; !rows.Eof() && rows.FieldGet("BIL_NR").toInt() == bilNr; rows.Skip())
            result.append(currentSchemaRow(rows));
    }
    rows.SetOrder(order);
    if (atEnd) {
        // GoTo cannot reach the end-of-file state, so it is rebuilt by stepping past the last
        // record.
        rows.GoBottom();
        rows.Skip();
    } else {
        rows.GoTo(recno);
    }
    return result;
}

} // namespace tessarin::balance_schemas
