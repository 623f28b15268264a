// The fold of a balance into a schema on small fixtures: totals over three
// levels, records the schema does not hold, codes that only begin alike,
// damaged schemata (a circle, a broken chain) and the print lines.
#include "balances/schemas/schema_fold.h"

#include <gtest/gtest.h>

using namespace tessarin::balance_schemas;
using tessarin::balances::BalanceRow;
using tessarin::balances::BalanceRows;

namespace {

// A sum row of schema 1: level 1, kind 0, no code, with rootMarker as its parent, as the fold
// needs for the top of a chain.
SchemaRow sum(const char* name) {
    return {0, 1, 1, 0, QString::fromUtf8(name), {}, {}, rootMarker};
}
// A group row of schema 1 on level 2, kind 0, under the parent named. Unlike the fixture's
// groupRow, it leaves the parent code empty.
SchemaRow group(const char* name, const char* parent) {
    return {0, 1, 2, 0, QString::fromUtf8(name), {}, {}, QString::fromUtf8(parent)};
}
// An area row of schema 1: kind 1, with the code as CODE_NR and "CODE Typus" as its name. The
// cases below show that the fold matches records by this code, not by the name.
SchemaRow area(const char* code, const char* parent) {
    return {0,
            1,
            2,
            1,
            QString::fromUtf8(code) + QStringLiteral(" Typus"),
            QString::fromUtf8(code),
            {},
            QString::fromUtf8(parent)};
}
BalanceRow record(const char* code, const char* name, double size, const char* id) {
    BalanceRow row;
    row.code = QString::fromUtf8(code);
    row.name = QString::fromUtf8(name);
    row.size = size;
    row.objectId = QString::fromUtf8(id) + QStringLiteral("      ");
    return row;
}
BalanceRows balance(QList<BalanceRow> rows) {
    return {std::move(rows), 2};
}

// Sum "Gesamt"; "Wohnen" under it with "Reine" below; codes on each level.
QList<SchemaRow> threeLevels() {
    // Parents are named in upper case and the rows in mixed case, so every link here relies on the
    // fold matching names without regard to case. "Leer" is under the sum but holds no area.
    return {sum("Gesamt"),          group("Wohnen", "GESAMT"), group("Reine", "WOHNEN"),
            area("01100", "REINE"), area("01200", "WOHNEN"),   area("02200", "GESAMT"),
            group("Leer", "GESAMT")};
}

// The display texts of the fold's entries at the given indexes, in that order.
QStringList texts(const SchemaFold& fold, const QList<int>& indexes) {
    QStringList result;
    for (int index : indexes)
        result << fold.entryText(index);
    return result;
}

} // namespace

// Worked totals: REINE = 100 + 50 = 150, WOHNEN = 150 + 30 = 180, GESAMT = 180 + 250.5 = 430.5.
// "09999" matches no area, and the empty code never matches. Both count in recordCount (6) but are
// reported in notInSchema and missingCodes, in balance order.
TEST(SchemaFold, TotalsOverThreeLevelsAndRecordsNotInTheSchema) {
    const SchemaFold fold = foldBalance(
        balance({record("01100", "Reines Wohngebiet", 100, "A1"),
                 record("01100", "Reines Wohngebiet", 50, "A2"),
                 record("01200", "Allg. Wohngebiet", 30, "A3"), record("02200", "Mischgebiet", 250.5, "A4"),
                 record("09999", "Unbekannt", 7, "A5"), record("", "Ohne Schlüssel", 3, "A6")}),
        threeLevels());
    EXPECT_EQ(fold.recordCount, 6);
    EXPECT_EQ(fold.notInSchema, 2);
    EXPECT_EQ(fold.missingCodes, (QStringList{"09999", ""}));
    EXPECT_EQ(fold.infoLine(), QStringLiteral("6 Flächen vorhanden, 2 Flächen nicht im Schema enthalten!"));

    // Areas in balance order, then the groups as met, then the sum; a group
    // without areas ("Leer") is not shown.
    ASSERT_EQ(fold.entries.size(), 7);
    // Indexes 0 to 3 are the four held records A1, A2, A3 and A4. Index 4 is REINE, met first
    // through A1, index 5 is WOHNEN, and index 6 is the sum.
    const SchemaEntry& reine = fold.entries.at(4);
    EXPECT_EQ(reine.name, QStringLiteral("REINE"));
    EXPECT_EQ(reine.parentName, QStringLiteral("WOHNEN"));
    const SchemaEntry& root = fold.entries.last();
    EXPECT_EQ(root.name, QStringLiteral("GESAMT"));
    EXPECT_EQ(root.parentName, rootMarker);
    EXPECT_EQ(root.kind, 0);
    EXPECT_EQ(fold.entries.at(0).code, QStringLiteral("01100"));
    EXPECT_EQ(fold.entries.at(0).objectId, QStringLiteral("A1"));
    EXPECT_EQ(fold.entries.at(0).kind, 1);

    // The tree: the most recent member first under each item.
    EXPECT_EQ(texts(fold, fold.members(-1)), QStringList{"GESAMT    (430,50 m²)"});
    EXPECT_EQ(texts(fold, fold.members(6)),
              (QStringList{"WOHNEN    (180,00 m²)", "Mischgebiet    (250,50 m²)"}));
    EXPECT_EQ(texts(fold, fold.members(5)),
              (QStringList{"REINE    (150,00 m²)", "Allg. Wohngebiet    (30,00 m²)"}));
    EXPECT_EQ(texts(fold, fold.members(4)),
              (QStringList{"Reines Wohngebiet    (50,00 m²)", "Reines Wohngebiet    (100,00 m²)"}));

    // The print lines walk the tree depth first, with the sum on level 1, in the same member order
    // as members().
    QStringList lines;
    for (const PrintLine& line : printLines(fold))
        lines << QStringLiteral("%1 %2").arg(line.level).arg(line.text);
    EXPECT_EQ(lines,
              (QStringList{"1 GESAMT    (430,50 m²)", "2 WOHNEN    (180,00 m²)", "3 REINE    (150,00 m²)",
                           "4 Reines Wohngebiet    (50,00 m²)", "4 Reines Wohngebiet    (100,00 m²)",
                           "3 Allg. Wohngebiet    (30,00 m²)", "2 Mischgebiet    (250,50 m²)"}));
}

// The balance order is reversed here, yet the sum is 1 + 30 + 100 = 131. The print order still
// follows the schema. With nothing missing, the info line has no second clause.
TEST(SchemaFold, TotalsDoNotDependOnTheBalanceOrder) {
    const SchemaFold fold = foldBalance(
        balance({record("02200", "Mischgebiet", 1, "A4"), record("01200", "Allg. Wohngebiet", 30, "A3"),
                 record("01100", "Reines Wohngebiet", 100, "A1")}),
        threeLevels());
    EXPECT_EQ(fold.infoLine(), QStringLiteral("3 Flächen vorhanden"));
    EXPECT_EQ(fold.entries.last().value, 131);
    QStringList lines;
    for (const PrintLine& line : printLines(fold))
        lines << QStringLiteral("%1 %2").arg(line.level).arg(line.name);
    EXPECT_EQ(lines, (QStringList{"1 GESAMT", "2 WOHNEN", "3 REINE", "4 Reines Wohngebiet",
                                  "3 Allg. Wohngebiet", "2 Mischgebiet"}));
}

// Which records a schema holds, case by case: the codes a schema row and a
// record must share, and the parent chains that reach the sum.
TEST(SchemaFold, WhichRecordsTheSchemaHolds) {
    // One schema, one record code and whether that record is held.
    struct Case {
        const char* what;
        QList<SchemaRow> rows;
        const char* code;
        bool held;
    };
    // In short: codes match whole, after trimming and ignoring case. Parent names match ignoring
    // case (ß and µ included), but "SS" is not taken as "ß". The parent must be a group or the
    // sum, and the chain must reach a sum without a circle.
    const QList<Case> cases{
        {"whole code", {sum("S"), area("01100", "S")}, "01100", true},
        {"code in other case and with blanks", {sum("S"), area("0a100", "S")}, " 0A100 ", true},
        {"record code only the beginning", {sum("S"), area("01100", "S")}, "011", false},
        {"schema code only the beginning", {sum("S"), area("011", "S")}, "01100", false},
        {"empty code", {sum("S"), area("", "S")}, "", false},
        {"parent named in other case and with blanks",
         {sum("Summe"), area("01100", " summe ")},
         "01100",
         true},
        {"parent with \"ß\" and \"µ\" named in other case",
         {sum("Straße µ-Grün"), area("01100", "STRAßE µ-GRÜN")},
         "01100",
         true},
        {"parent with \"SS\" for \"ß\" is another name",
         {sum("Straße"), area("01100", "STRASSE")},
         "01100",
         false},
        {"parent only begins like a group",
         {sum("S"), group("Wohnen", "S"), area("01100", "WOHN")},
         "01100",
         false},
        {"parent is an area, not a group",
         {sum("S"), area("01200", "S"), {0, 1, 2, 1, "01200 Typus", "01100", {}, "01200 TYPUS"}},
         "01100",
         false},
        {"parent missing", {sum("S"), area("01100", "FEHLT")}, "01100", false},
        {"chain broken above", {sum("S"), group("A", "WEG"), area("01100", "A")}, "01100", false},
        {"chain in a circle",
         {sum("S"), group("A", "B"), group("B", "A"), area("01100", "A")},
         "01100",
         false},
        {"group naming itself", {sum("S"), group("A", "A"), area("01100", "A")}, "01100", false},
        {"area with the root marker as parent", {area("01100", "ROOT")}, "01100", false},
        {"no sum at all", {group("A", "B"), area("01100", "A")}, "01100", false},
        {"no rows", {}, "01100", false},
    };
    // Each case folds one record of 10. A held record gives two entries (the area and the sum) and
    // two print lines; a record not held gives none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SchemaFold fold = foldBalance(balance({record(c.code, "Fläche", 10, "X1")}), c.rows);
        EXPECT_EQ(fold.recordCount, 1);
        EXPECT_EQ(fold.notInSchema, c.held ? 0 : 1);
        EXPECT_EQ(fold.entries.size(), c.held ? 2 : 0);
        EXPECT_EQ(printLines(fold).size(), c.held ? 2 : 0);
    }
}

// A and B name each other, so 01200 under A is lost in a circle, and 02200 hangs under the missing
// FEHLT. Only 01100 remains, so every level shows 100.
TEST(SchemaFold, ADamagedBranchLeavesTheRestOfTheSchemaWhole) {
    const QList<SchemaRow> rows{sum("Gesamt"),         group("Wohnen", "GESAMT"), group("A", "B"),
                                group("B", "A"),       area("01100", "WOHNEN"),   area("01200", "A"),
                                area("02200", "FEHLT")};
    const SchemaFold fold =
        foldBalance(balance({record("01100", "Wohngebiet", 100, "A1"), record("01200", "Im Kreis", 20, "A2"),
                             record("02200", "Ohne Gruppe", 5, "A3")}),
                    rows);
    EXPECT_EQ(fold.infoLine(), QStringLiteral("3 Flächen vorhanden, 2 Flächen nicht im Schema enthalten!"));
    EXPECT_EQ(fold.missingCodes, (QStringList{"01200", "02200"}));
    QStringList lines;
    for (const PrintLine& line : printLines(fold))
        lines << QStringLiteral("%1 %2").arg(line.level).arg(line.text);
    EXPECT_EQ(lines, (QStringList{"1 GESAMT    (100,00 m²)", "2 WOHNEN    (100,00 m²)",
                                  "3 Wohngebiet    (100,00 m²)"}));
}

// A chain S, G1 … G400 with the area under G400 gives 402 lines: S on level 1, Gk on level k+1 (at
// index k), and the record on level 402. So index 200 is G200.
TEST(SchemaFold, ADeepSchemaIsPrintedWhole) {
    // Far more levels than any pass limit would have placed.
    QList<SchemaRow> rows{sum("S")};
    // Each new group names the previous one as its parent, starting with the sum "S".
    QByteArray parent = "S";
    for (int level = 1; level <= 400; ++level) {
        const QByteArray name = "G" + QByteArray::number(level);
        rows.append(group(name.constData(), parent.constData()));
        parent = name;
    }
    rows.append(area("01100", parent.constData()));
    const SchemaFold fold = foldBalance(balance({record("01100", "Tief", 1.5, "A1")}), rows);
    const QList<PrintLine> lines = printLines(fold);
    ASSERT_EQ(lines.size(), 402);
    EXPECT_EQ(lines.first().level, 1);
    EXPECT_EQ(lines.last().level, 402);
    EXPECT_EQ(lines.last().text, QStringLiteral("Tief    (1,50 m²)"));
    EXPECT_EQ(lines.at(200).text, QStringLiteral("G200    (1,50 m²)"));
}
