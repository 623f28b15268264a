#pragma once
// The schema tests: the schema tables "FlBil.DBF" and "FlBilDef.DBF" and the
// current profile's catalogue as real tables in the test's program folder,
// rows written as the editor writes them, and balance tables beside them.
#include "balances/schemas/schema_rows.h"
#include "balances_fixture.h"
#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"

#include <QAbstractItemModel>
#include <QFont>

namespace tessarin::balance_schemas::testing {

// A schema row in "FlBil.DBF" of the program folder.
inline void addSchema(int number, const QString& name) {
    catalogue::dbFlBil schemata;
    ASSERT_TRUE(schemata.Append());
    ASSERT_TRUE(schemata.FieldPut("BIL_NR", number));
    ASSERT_TRUE(schemata.FieldPut("NAME", name));
    ASSERT_TRUE(schemata.Commit());
    schemata.Close();
}

// Rows of a schema in "FlBilDef.DBF"; answers their record numbers.
inline QList<long> addRows(const QList<SchemaRow>& rows) {
    QList<long> recnos;
    catalogue::dbFlBilDef table;
    for (const SchemaRow& row : rows) {
        EXPECT_TRUE(table.Append());
        EXPECT_TRUE(table.FieldPut("BIL_NR", row.bilNr));
        EXPECT_TRUE(table.FieldPut("EBENE", row.ebene));
        EXPECT_TRUE(table.FieldPut("ART", row.art));
        EXPECT_TRUE(table.FieldPut("NAME", row.name));
        EXPECT_TRUE(table.FieldPut("CODE_NR", row.code));
        EXPECT_TRUE(table.FieldPut("PARENTCODE", row.parentCode));
        EXPECT_TRUE(table.FieldPut("PARENTNAME", row.parentName));
        EXPECT_TRUE(table.Commit());
        recnos << table.RecNo();
    }
    table.Close();
    return recnos;
}

inline SchemaRow sumRow(int number, const char* name) {
    return {0, number, 1, 0, QString::fromUtf8(name), {}, {}, rootMarker};
}
inline SchemaRow groupRow(int number, const char* name, const char* parent) {
    return {0, number, 2, 0, QString::fromUtf8(name), {}, QStringLiteral("GRUP"), QString::fromUtf8(parent)};
}
inline SchemaRow areaRow(int number, const char* code, const char* name, const char* parent) {
    return {0,
            number,
            2,
            1,
            QString::fromUtf8(code) + QLatin1Char(' ') + QString::fromUtf8(name),
            QString::fromUtf8(code),
            {},
            QString::fromUtf8(parent)};
}

// A schema tree as indented lines, depth first, with "*" for a bold item.
inline QStringList treeLines(const QAbstractItemModel* model, const QModelIndex& parent = {}, int depth = 0) {
    QStringList lines;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const bool bold = index.data(Qt::FontRole).value<QFont>().bold();
        lines << QString(depth * 2, QLatin1Char(' ')) + (bold ? QStringLiteral("*") : QString()) +
                     index.data().toString();
        lines << treeLines(model, index, depth + 1);
    }
    return lines;
}

class SchemaTest : public balances::testing::BalancesTest {
protected:
    // The rows of "FlBilDef.DBF" that are not deleted, in file order, each as
    // "BIL_NR|EBENE|ART|NAME|CODE_NR|PARENTNAME".
    QStringList storedRows() const {
        QStringList rows;
        for (const QStringList& row : rowsOf(QStringLiteral("FlBilDef.DBF"), QStringLiteral("DBFCDX")))
            rows << QStringList{row.at(0), row.at(1), row.at(2), row.at(3), row.at(4), row.at(6)}.join(
                QLatin1Char('|'));
        return rows;
    }
    // Records in the file, deleted ones included.
    long rowRecords() const {
        harrowin::dbGeneralDBServer table(path(QStringLiteral("FlBilDef.DBF")), true, true,
                                          QStringLiteral("DBFCDX"));
        return table.RecCount();
    }
    // The standard profile's catalogue with area designations (FLAECHE 1)
    // and one line designation.
    void makeAreaCatalogue() const {
        makeProfiles({{1, "Standard", "DODIRID"}});
        makeTable(QStringLiteral("DODIRID.DBF"),
                  {{"CODE_NR", "C", 5, 0}, {"TYPUS", "C", 40, 0}, {"FLAECHE", "N", 1, 0}},
                  {{"02200", "Mischgebiet", 1},
                   {"01100", "Reines Wohngebiet", 1},
                   {"01200", "Allgemeines Wohngebiet", 1},
                   {"03100", "Gemeinbedarf", 1},
                   {"09100", "Baugrenze", 0}});
    }
};

} // namespace tessarin::balance_schemas::testing
