// The schema view of the balance window on real tables: the tree and the
// info line, the choice of another schema, the print table "FLPR.DBF" and
// the printed report, and the schema's worksheet read back with openpyxl.
#include "balances/schemas/schema_print_table.h"
#include "balances/schemas/wdta_fl_bil_schema.h"
#include "balances/shared/balance_report.h"
#include "balances/shared/balance_workbook.h"
#include "balances/spreadsheet_desktop.h"
#include "balances/wdta_fl_bil.h"
#include "fennick/item_tree_model.h"
#include "preview_closer.h"
#include "schema_fixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QPrinter>
#include <QProcess>

using tessarin::harrowin::dbGeneralDBServer;
using namespace tessarin::balance_schemas;
using namespace tessarin::balance_schemas::testing;
using namespace tessarin::balances;
using tessarin::balances::testing::PreviewCloser;

namespace {

// Each test runs with the temporary folder as the current directory and the spreadsheet desktop
// replaced. It has two schemata, 7 "Wohnen" and 3 "Alle", and a five-record area balance PLAN1.
class SchemaViewTest : public SchemaTest {
protected:
    void SetUp() override {
        SchemaTest::SetUp();
        previousFolder_ = QDir::currentPath();
        // The print table is expected in dir.path(); TearDown restores the previous folder.
        QDir::setCurrent(dir.path());
        savedDesktop_ = spreadsheetDesktop();
        // For the test's duration, the first callable answers false to whatever it is asked and
        // the second returns false for any path.
        spreadsheetDesktop() = {
            [](QObject*, const SpreadsheetDesktop::Answered& answered) { answered(false); },
            [](const QString&, const SpreadsheetDesktop::Refusal&) {
                return false;
            }};
        // Two schemata; "Alle" comes first by name.
        addSchema(7, QStringLiteral("Wohnen"));
        addSchema(3, QStringLiteral("Alle"));
        // A row names its parent by the parent's upper-case text, for example "GESAMTFLÄCHE" for
        // the sum row "Gesamtfläche".
        addRows({sumRow(7, "Gesamtfläche"), groupRow(7, "Wohngebiete", "GESAMTFLÄCHE"),
                 groupRow(7, "Rein", "WOHNGEBIETE"), areaRow(7, "01100", "Reines Wohngebiet", "REIN"),
                 areaRow(7, "01200", "Allgemeines Wohngebiet", "WOHNGEBIETE"),
                 areaRow(7, "02200", "Mischgebiet", "GESAMTFLÄCHE"), sumRow(3, "Summe"),
                 areaRow(3, "02200", "Mischgebiet", "SUMME")});
        // Several tests depend on these records. The 01200 record is named "Wohngebiet", not the
        // schema's "Allgemeines Wohngebiet", and the tree shows the record's name. No schema
        // contains 09999. "Alle" covers only 02200, so 4 of the 5 areas are missing from it;
        // "Wohnen" misses only 09999.
        writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"),
                     {record("02200", "Mischgebiet", 23361.6, "1C4"),
                      record("01100", "Reines Wohngebiet", 100, "1A2"),
                      record("01100", "Reines Wohngebiet", 50, "1B7"),
                      record("01200", "Wohngebiet", 30, "1D1"), record("09999", "Unbekannt", 5, "1E5")});
    }
    void TearDown() override {
        // The window is destroyed first, before the desktop and the current folder it may use are
        // restored, which is the reverse of SetUp's order.
        window_.reset();
        spreadsheetDesktop() = savedDesktop_;
        QDir::setCurrent(previousFolder_);
        SchemaTest::TearDown();
    }

    WDTAFLBILSCHEMA* open() {
        // Each call builds a new window and replaces, and so destroys, any earlier one.
        window_ = std::make_unique<WDTAFLBIL>(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
        EXPECT_NE(window_->schemaPage(), nullptr);
        return window_->schemaPage();
    }
    void choose(WDTAFLBILSCHEMA* view, const QString& name) {
        const int entry = view->schemaBox()->findText(name);
        // In a helper an ASSERT returns only from choose, not from the test, so a missing name
        // fails the test but the test body goes on.
        ASSERT_GE(entry, 0);
        view->schemaBox()->setCurrentIndex(entry);
        // The selection handler is called explicitly with the same entry that was just set in the
        // box.
        view->LISTBOXSELECT(entry);
    }

    std::unique_ptr<WDTAFLBIL> window_;
    QString previousFolder_;
    SpreadsheetDesktop savedDesktop_;
};

} // namespace

TEST_F(SchemaViewTest, FoldsTheBalanceIntoTheChosenSchema) {
    WDTAFLBILSCHEMA* view = open();
    // In Fatal mode, any inconsistency the tester finds in the tree model aborts the test.
    QAbstractItemModelTester tester(view->treeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Schematische Darstellung Flächen"));
    EXPECT_EQ(window_->tabs()->currentIndex(), 0);
    // By name; the first one is shown.
    ASSERT_EQ(view->schemaBox()->count(), 2);
    EXPECT_EQ(view->schemaBox()->itemText(0), QStringLiteral("Alle"));
    EXPECT_EQ(view->schemaBox()->currentText(), QStringLiteral("Alle"));
    EXPECT_EQ(treeLines(view->treeModel()),
              (QStringList{"*SUMME    (23.361,60 m²)", "  Mischgebiet    (23.361,60 m²)"}));
    // "Alle" holds only Mischgebiet, so 4 of the 5 areas are reported missing.
    EXPECT_EQ(view->infoLine(), QStringLiteral("5 Flächen vorhanden, 4 Flächen nicht im Schema enthalten!"));

    // Another schema: tree and info line from scratch. Groups show their
    // key, areas their designation, every item its square metres.
    choose(view, QStringLiteral("Wohnen"));
    // The number is the one given to addSchema, not the position in the box.
    EXPECT_EQ(view->schemaNumber(), 7);
    // Worked sums: REIN = 50 + 100 = 150, WOHNGEBIETE = 150 + 30 = 180, and the total = 180 +
    // 23361.6 = 23541.6. Both 01100 records appear, the 50 m² one first, which is the reverse of
    // the order they were written in.
    EXPECT_EQ(treeLines(view->treeModel()), (QStringList{
                                                "*GESAMTFLÄCHE    (23.541,60 m²)",
                                                "  WOHNGEBIETE    (180,00 m²)",
                                                "    REIN    (150,00 m²)",
                                                "      Reines Wohngebiet    (50,00 m²)",
                                                "      Reines Wohngebiet    (100,00 m²)",
                                                "    Wohngebiet    (30,00 m²)",
                                                "  Mischgebiet    (23.361,60 m²)",
                                            }));
    EXPECT_EQ(view->infoLine(), QStringLiteral("5 Flächen vorhanden, 1 Flächen nicht im Schema enthalten!"));
    // Area items carry their object id for the zoom; groups nothing.
    const QModelIndex root = view->treeModel()->index(0, 0);
    // Row 1 under the root is the Mischgebiet area with id 1C4; row 0 is the WOHNGEBIETE group,
    // which has no id.
    EXPECT_EQ(view->treeModel()->index(1, 0, root).data(Qt::UserRole).toString(), QStringLiteral("1C4"));
    EXPECT_EQ(view->treeModel()->index(0, 0, root).data(Qt::UserRole).toString(), QString());

    QStringList lines;
    for (const PrintLine& line : view->GETPRINTARRAY())
        lines << QStringLiteral("%1 %2").arg(line.level).arg(line.name);
    // Print levels start at 1 for the root, grow by one per depth and follow the tree's order.
    EXPECT_EQ(lines, (QStringList{"1 GESAMTFLÄCHE", "2 WOHNGEBIETE", "3 REIN", "4 Reines Wohngebiet",
                                  "4 Reines Wohngebiet", "3 Wohngebiet", "2 Mischgebiet"}));
    EXPECT_TRUE(messages->boxes().isEmpty());
}

TEST_F(SchemaViewTest, WithoutSchemataEveryAreaIsReportedMissing) {
    // Without FlBil.DBF and its index there are no schemata: the box and tree stay empty, and all
    // five areas count as missing.
    ASSERT_TRUE(erase(QStringLiteral("FlBil.DBF")));
    ASSERT_TRUE(erase(QStringLiteral("FlBil.CDX")));
    WDTAFLBILSCHEMA* view = open();
    EXPECT_EQ(view->schemaBox()->count(), 0);
    EXPECT_EQ(view->treeModel()->rowCount(), 0);
    EXPECT_EQ(view->infoLine(), QStringLiteral("5 Flächen vorhanden, 5 Flächen nicht im Schema enthalten!"));
    EXPECT_TRUE(view->GETPRINTARRAY().isEmpty());
}

TEST_F(SchemaViewTest, ThePrintTableIsMadeAnewForEveryPrintout) {
    // The closer is running before printing starts, so the preview that PBDRUCKEN opens is closed
    // by its timer.
    PreviewCloser previews;
    WDTAFLBILSCHEMA* view = open();
    choose(view, QStringLiteral("Wohnen"));
    // A table of an earlier printout in another case, with an index that
    // would otherwise open with it.
    makeTable(QStringLiteral("flpr.dbf"), {{"F", "C", 250, 0}}, {{"alte Zeile"}});
    {
        // The old table gets an index file so that the table would normally be opened together
        // with it.
        dbGeneralDBServer old(path(QStringLiteral("flpr.dbf")), false, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(old.CreateOrder(QStringLiteral("F"), path(QStringLiteral("flpr.cdx")),
                                    QStringLiteral("LEFT(F,10)")));
    }
    view->PBDRUCKEN();
    EXPECT_TRUE(messages->boxes().isEmpty());
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("flpr.*")}, QDir::Files);
    // Only the upper-case FLPR.DBF remains, so the lower-case table and its index have both gone.
    EXPECT_EQ(files, QStringList{QStringLiteral("FLPR.DBF")});
    QStringList records;
    QString error;
    ASSERT_TRUE(readPrintTable(&records, &error)) << error.toStdString();
    // Each record is indented by one tab per level below the root, and its text is the tree line.
    EXPECT_EQ(records, (QStringList{
                           "GESAMTFLÄCHE    (23.541,60 m²)",
                           "\tWOHNGEBIETE    (180,00 m²)",
                           "\t\tREIN    (150,00 m²)",
                           "\t\t\tReines Wohngebiet    (50,00 m²)",
                           "\t\t\tReines Wohngebiet    (100,00 m²)",
                           "\t\tWohngebiet    (30,00 m²)",
                           "\tMischgebiet    (23.361,60 m²)",
                       }));

    // A table that someone still has open is not printed from: no stale
    // lines, and the user is told.
    choose(view, QStringLiteral("Alle"));
    {
        // The table is held open while printing is tried, and Used() confirms that it was opened.
        dbGeneralDBServer held(printTablePath(), true, true, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(held.Used());
        view->PBDRUCKEN();
    }
    // Exactly one box is expected; its caption is "Flächenbilanz" and its text names the file and
    // says it is still in use.
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, QStringLiteral("Flächenbilanz"));
    EXPECT_TRUE(messages->boxes().at(0).text.contains(QStringLiteral("FLPR.DBF")));
    EXPECT_TRUE(messages->boxes().at(0).text.contains(QStringLiteral("noch benutzt")));
}

TEST_F(SchemaViewTest, ALongLineIsCutToTheFieldInThePrintTable) {
    const QString longName = QString(300, QLatin1Char('x'));
    QString error;
    ASSERT_TRUE(writePrintTable({{longName, longName, 3}}, &error)) << error.toStdString();
    QStringList records;
    ASSERT_TRUE(readPrintTable(&records, &error));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.at(0).size(), printFieldWidth);
    // A level-3 line gets two tabs, and the text is cut so that the whole record is exactly
    // printFieldWidth long: two tabs plus printFieldWidth - 2 characters.
    EXPECT_EQ(records.at(0), QStringLiteral("\t\t") + longName.left(printFieldWidth - 2));
}

TEST_F(SchemaViewTest, ThePreviewShowsTheIndentedLinesWithoutAReportFile) {
    WDTAFLBILSCHEMA* view = open();
    choose(view, QStringLiteral("Wohnen"));
    // The closer is created only after the window opens; it records each preview's caption before
    // closing it.
    PreviewCloser previews;
    view->PBDRUCKEN();
    EXPECT_EQ(previews.titles, QStringList{QStringLiteral("Flächenbilanz")});

    // What the preview prints, read back from a PDF.
    QStringList records;
    QString error;
    // This reads back the table that PBDRUCKEN just wrote and renders the same report into a PDF.
    ASSERT_TRUE(readPrintTable(&records, &error));
    const QString pdf = path(QStringLiteral("schema.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(
        printReport(schemaReport(records, QStringLiteral("Flächenbilanzschema Wohnen für PLAN1")), printer));
    QProcess reader;
    // With -layout, pdftotext keeps the horizontal positions, so a text's column in a line shows
    // how far it is indented.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(-1));
    const QStringList printed = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
    // column returns the position of text in the first line that contains it, or -1, which makes
    // any EXPECT_GE(…, 0) fail.
    auto column = [&printed](const QString& text) {
        for (const QString& line : printed)
            if (line.contains(text))
                return int(line.indexOf(text));
        return -1;
    };
    EXPECT_GE(column(QStringLiteral("Flächenbilanzschema Wohnen für PLAN1")), 0);
    // Deeper lines stand further right.
    EXPECT_LT(column(QStringLiteral("GESAMTFLÄCHE")), column(QStringLiteral("WOHNGEBIETE")));
    // "REIN " has a trailing space so that it does not match inside "Reines Wohngebiet".
    EXPECT_LT(column(QStringLiteral("WOHNGEBIETE")), column(QStringLiteral("REIN ")));
    EXPECT_LT(column(QStringLiteral("REIN ")), column(QStringLiteral("Reines Wohngebiet")));
    // The areas as a German reads them.
    EXPECT_GE(column(QStringLiteral("GESAMTFLÄCHE (23.541,60 m²)")), 0) << printed.join('\n').toStdString();
    EXPECT_GE(column(QStringLiteral("Reines Wohngebiet (50,00 m²)")), 0);
}

TEST_F(SchemaViewTest, TheSchemaSheetFollowsTheBalanceSheets) {
    writeBalance(QStringLiteral("LI"), QStringLiteral("PLAN1"), threeRecords());
    // The line and point tables are written so that the workbook contains every balance sheet
    // before the schema sheet.
    writeBalance(QStringLiteral("ME"), QStringLiteral("PLAN1"), threeRecords(), 0);
    choose(open(), QStringLiteral("Wohnen"));
    window_->PBEXCEL();
    const QString file = path(QStringLiteral("PLAN1.xlsx"));
    ASSERT_TRUE(QFile::exists(file));

    QProcess reader;
    // The reader prints tab-separated lines: "SHEET name", "sheet row column type value" for each
    // cell, and "FORMAT sheet row column format".
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BALANCES_WORKBOOK_READER), file});
    ASSERT_TRUE(reader.waitForFinished(-1));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    QStringList sheets;
    QStringList cells;   // "row column value" of the schema's sheet
    QStringList formats; // "row column format" of its numbers
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.value(0) == QLatin1String("SHEET"))
            sheets << parts.value(1);
        else if (parts.size() == 5 && parts.at(0) == QStringLiteral("Flächenbilanzschema"))
            cells << QStringLiteral("%1 %2 %3%4")
                         .arg(parts.at(1), parts.at(2), parts.at(3) == "n" ? "=" : "", parts.at(4));
        else if (parts.value(0) == QLatin1String("FORMAT") &&
                 parts.value(1) == QStringLiteral("Flächenbilanzschema"))
            formats << QStringLiteral("%1 %2 %3").arg(parts.at(2), parts.at(3), parts.at(4));
    }
    EXPECT_EQ(sheets, (QStringList{"Flächenbilanz", "Längenbilanz", "Mengenbilanz", "Flächenbilanzschema"}));
    // The folder stays in the title; the sum in column 1 of row 5, each
    // member one column further right than its parent, and every area as a
    // number in the column after the deepest level, with the decimals of the
    // balance and its unit.
    EXPECT_EQ(cells,
              (QStringList{
                  QStringLiteral("1 1 Flächenbilanzschema für ") + dir.path() + QStringLiteral("/PLAN1"),
                  "5 1 GESAMTFLÄCHE",
                  "5 5 =23541.6",
                  "6 2 WOHNGEBIETE",
                  "6 5 =180",
                  "7 3 REIN",
                  "7 5 =150",
                  "8 4 Reines Wohngebiet",
                  "8 5 =50",
                  "9 4 Reines Wohngebiet",
                  "9 5 =100",
                  "10 3 Wohngebiet",
                  "10 5 =30",
                  "11 2 Mischgebiet",
                  "11 5 =23361.6",
              }));
    EXPECT_EQ(formats.size(), 7);
    // All seven numbers are in column 5 and use the balance's two decimals with the " m²" unit.
    EXPECT_EQ(formats.filter(QStringLiteral(" 5 #,##0.00\" m²\"")).size(), 7)
        << formats.join('|').toStdString();
}
