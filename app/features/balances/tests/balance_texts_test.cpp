// The balance lists and clipboard texts of the three kinds over real tables,
// and where the sibling tables are looked for.
#include "balances/balance_clipboard_text.h"
#include "balances/balance_list_model.h"
#include "balances/shared/balance_rows.h"
#include "balances/shared/balance_sibling_path.h"
#include "balances_fixture.h"

#include <QAbstractItemModelTester>

using namespace tessarin::balances;
using namespace tessarin::balances::testing;
using tessarin::balance_tables::FLSERVER;

namespace {

// One case per balance kind: the table prefix, the kind, the field decimals it is written with,
// the records, and the expected headings, first list row and whole clipboard text. Every heading
// list ends with an empty last column.
struct KindCase {
    const char* kind;
    BalanceKind balanceKind;
    int decimals;
    QList<BalanceRecord> records;
    QStringList headings;
    QStringList firstRow;
    QString clipboard;
};

// All three records share one code and are written as A3, A1, A2. The first list row is A3 and the
// clipboard detail lines keep A3, A1, A2, so equal codes stay in written order. Their summed line
// is 2 + 1 + 1 = 4.
QList<BalanceRecord> quantityRecords() {
    return {balanceRecord("05100", "Baum", 2, "A3"), balanceRecord("05100", "Baum", 1, "A1", {1, 1, 1}),
            balanceRecord("05100", "Baum", 1, "A2")};
}

// Written out of code order, with 00900 last. The list's first row and the clipboard both start
// with 00900, so rows come sorted by code. The summed 03100 line takes the first name, Baugrenze,
// with 300 + 200 = 500.
QList<BalanceRecord> lineRecords() {
    return {balanceRecord("03100", "Baugrenze", 300, "L1", {0, 0, 1}),
            balanceRecord("03100", "Baulinie", 200, "L2"), balanceRecord("00900", "Grenze", 12.25, "L3")};
}

const QString header = QStringLiteral("SCHLÜSSEL\tBEZEICHNUNG\t");

// Derived columns differ per kind. Areas divide m² by 10000 with six decimals at field decimals 2,
// so 100 gives 0,010000. Lines divide m by 1000 with five decimals, so 12.25 gives 0,01225.
// Quantities have no derived column. Numbers use a decimal comma and a thousands dot.
QList<KindCase> kindCases() {
    return {
        {"FL",
         BalanceKind::FLAECHEN,
         2,
         threeBalanceRecords(),
         {"Schlüssel", "Bezeichnung", "Fläche (m²)", "Fläche (ha)", "Objekt-ID", "Wert 1", "Wert 2", "Wert 3",
          ""},
         {"01100", "Reines Wohngebiet", "100,00", "0,010000", "1A2", "1", "2", "3", ""},
         QStringLiteral("Kardune Tessarin-Flächenbilanz\r\n\r\n"
                        "Einzelnachweis der Flächen (aufgelistet nach Schlüsselnummer)\r\n"
                        "SCHLÜSSEL\tBEZEICHNUNG\tGROESSE m²\tGROESSE ha\tWERT1\tWERT2\tWERT3\t\r\n"
                        "01100\tReines Wohngebiet\t100,00\t0,010000\t1\t2\t3\t\r\n"
                        "01100\tWohngebiet rein\t50,00\t0,005000\t0\t0\t0\t\r\n"
                        "02200\tMischgebiet\t250,50\t0,025050\t1\t0\t2\t\r\n"
                        "\r\n\r\n\r\nKumulierter Nachweis der Flächen (aufgelistet nach Schlüsselnummer)\r\n"
                        "SCHLÜSSEL\tBEZEICHNUNG\tGROESSE m²\tGROESSE ha\t\r\n"
                        "01100\tReines Wohngebiet\t150,00\t0,015000\r\n"
                        "02200\tMischgebiet\t250,50\t0,025050\r\n")},
        {"LI",
         BalanceKind::LINIEN,
         2,
         lineRecords(),
         {"Schlüssel", "Bezeichnung", "Länge (m)", "Länge (km)", "Objekt-ID", "Wert 1", "Wert 2", "Wert 3",
          ""},
         {"00900", "Grenze", "12,25", "0,01225", "L3", "0", "0", "0", ""},
         QStringLiteral("Kardune Tessarin-Längenbilanz\r\n\r\n"
                        "Einzelnachweis der Längen (aufgelistet nach Schlüsselnummer)\r\n"
                        "SCHLÜSSEL\tBEZEICHNUNG\tLÄNGE m\tLÄNGE km\tWERT1\tWERT2\tWERT3\t\r\n"
                        "00900\tGrenze\t12,25\t0,01225\t0\t0\t0\t\r\n"
                        "03100\tBaugrenze\t300,00\t0,30000\t0\t0\t1\t\r\n"
                        "03100\tBaulinie\t200,00\t0,20000\t0\t0\t0\t\r\n"
                        "\r\n\r\n\r\nKumulierter Nachweis der Längen (aufgelistet nach Schlüsselnummer)\r\n"
                        "SCHLÜSSEL\tBEZEICHNUNG\tLÄNGE m\tLÄNGE km\t\r\n"
                        "00900\tGrenze\t12,25\t0,01225\r\n"
                        "03100\tBaugrenze\t500,00\t0,50000\r\n")},
        {"ME",
         BalanceKind::MENGEN,
         0,
         quantityRecords(),
         {"Schlüssel", "Bezeichnung", "Anzahl", "Objekt-ID", "Wert 1", "Wert 2", "Wert 3", ""},
         {"05100", "Baum", "2", "A3", "0", "0", "0", ""},
         QStringLiteral("Kardune Tessarin-Mengenbilanz\r\n\r\n"
                        "Einzelnachweis der Mengen (aufgelistet nach Schlüsselnummer)\r\n"
                        "SCHLÜSSEL\tBEZEICHNUNG\tANZAHL\tWERT1\tWERT2\tWERT3\t\r\n"
                        "05100\tBaum\t2\t0\t0\t0\t\r\n"
                        "05100\tBaum\t1\t1\t1\t1\t\r\n"
                        "05100\tBaum\t1\t0\t0\t0\t\r\n"
                        "\r\n\r\n\r\nKumulierter Nachweis der Mengen (aufgelistet nach Schlüsselnummer)\r\n"
                        "SCHLÜSSEL\tBEZEICHNUNG\tANZAHL\t\r\n"
                        "05100\tBaum\t4\r\n")},
    };
}

// Reads the horizontal header text of each column, left to right.
QStringList headingsOf(const QAbstractItemModel& model) {
    QStringList result;
    for (int column = 0; column < model.columnCount(); ++column)
        result << model.headerData(column, Qt::Horizontal).toString();
    return result;
}

// Reads the display text of every column of one row.
QStringList rowOf(const QAbstractItemModel& model, int row) {
    QStringList result;
    for (int column = 0; column < model.columnCount(); ++column)
        result << model.index(row, column).data().toString();
    return result;
}

} // namespace

// Each kind is written with the prefix from its case, read once into BalanceRows, and those same
// rows feed both the list model and the clipboard text. The model tester reports any broken model
// rule only as a warning. Each table is closed before the next kind is written.
TEST_F(BalancesTest, EachKindListsAndCopiesItsTableInCodeOrder) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.kind);
        const QString file =
            writeBalance(QString::fromLatin1(c.kind), QStringLiteral("PLAN"), c.records, c.decimals);
        FLSERVER table(file);
        ASSERT_TRUE(table.Used());
        const BalanceRows balance = readBalanceRows(table);
        BalanceListModel model(c.balanceKind, balance);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_EQ(model.rowCount(), 3);
        EXPECT_EQ(headingsOf(model), c.headings);
        EXPECT_EQ(rowOf(model, 0), c.firstRow);
        EXPECT_EQ(balanceClipboardText(c.balanceKind, balance), c.clipboard);
        table.Close();
    }
}

// The area field is written with 0 decimals, so 1234.5 shows as 1.235 and its hectares as 0,1235
// with four decimals. The one detail line and the final summed line carry the same values.
TEST_F(BalancesTest, OneRecordGivesOneDetailAndOneSummedLine) {
    const QString file = writeBalance(QStringLiteral("FL"), QStringLiteral("EINS"),
                                      {record("01100", "Wohngebiet", 1234.5, "7F")}, 0);
    FLSERVER table(file);
    const QString text = balanceClipboardText(BalanceKind::FLAECHEN, readBalanceRows(table));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n01100\tWohngebiet\t1.235\t0,1235\t0\t0\t0\t\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\t\r\n01100\tWohngebiet\t1.235\t0,1235\r\n")));
    table.Close();
}

// Only the file name's leading kind prefix is swapped. A folder named FL_projekt keeps its name,
// and only the first FL_ of FL_FL_X changes. A name without a prefix gives an empty path.
TEST(BalanceSiblingPath, OnlyTheFileNamePrefixChanges) {
    struct Case {
        const char* area;
        BalanceKind kind;
        const char* expected;
    };
    const Case cases[] = {
        {"/daten/FL_projekt/FL_PLAN1.DBF", BalanceKind::LINIEN, "/daten/FL_projekt/LI_PLAN1.DBF"},
        {"/daten/FL_projekt/FL_PLAN1.DBF", BalanceKind::MENGEN, "/daten/FL_projekt/ME_PLAN1.DBF"},
        {"/daten/p/FL_FL_X.DBF", BalanceKind::MENGEN, "/daten/p/ME_FL_X.DBF"},
        {"/daten/p/PLAN1.DBF", BalanceKind::LINIEN, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(siblingTablePath(QString::fromUtf8(c.area), c.kind), QString::fromUtf8(c.expected))
            << c.area;
    // The title name drops the prefix and the extension but keeps the folder.
    EXPECT_EQ(balanceTitleName(QStringLiteral("/daten/FL_p/FL_PLAN1.DBF")),
              QStringLiteral("/daten/FL_p/PLAN1"));
}

TEST(BalanceNumbers, GermanTextsWithFixedDecimalsPerColumn) {
    // Shown: the field's decimals, and exact derived values with a fixed
    // number of decimals per column.
    const BalanceTexts& area = balanceTexts(BalanceKind::FLAECHEN);
    // Thousands are grouped with dots, and the value is padded to the given decimals.
    EXPECT_EQ(sizeText(1234567.5, 2), QStringLiteral("1.234.567,50"));
    // 150 m² is 0.015 ha, shown with 2 + 4 = 6 decimals.
    EXPECT_EQ(derivedText(150, area, 2), QStringLiteral("0,015000"));
    // With 0 field decimals the hectares get four decimals: 20000 m² gives 2,0000.
    EXPECT_EQ(derivedText(20000, area, 0), QStringLiteral("2,0000"));
    EXPECT_EQ(derivedText(0, area, 2), QStringLiteral("0,000000"));
    // Quantities have no derived value, so the text is empty.
    EXPECT_EQ(derivedText(12, balanceTexts(BalanceKind::MENGEN), 0), QString());
}
