// The printed balances: the report printed to a PDF file and read back with
// pdftotext, the print preview, which needs no report file, and the job
// name and status of printing.
#include "balances/shared/balance_printout.h"
#include "balances/shared/balance_report.h"
#include "balances/shared/balance_rows.h"
#include "balances/wdta_fl_bil.h"
#include "balances/wdta_fl_bil_table.h"
#include "balances_fixture.h"
#include "fennick/named_globals.h"
#include "preview_closer.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

using namespace tessarin::balances;
using namespace tessarin::balances::testing;
using tessarin::balance_tables::FLSERVER;

namespace {

// Each test runs with the fixture's folder as the current one; TearDown restores the folder found
// before, ahead of the fixture's own teardown.
class BalancePrintoutTest : public BalancesTest {
protected:
    void SetUp() override {
        BalancesTest::SetUp();
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override {
        QDir::setCurrent(previousFolder_);
        BalancesTest::TearDown();
    }

    // The text of the report printed to PDF, as pdftotext reads it.
    QString printedText(const BalanceReport& report) const {
        const QString pdf = path(QStringLiteral("bilanz.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function; a failed
        // print still goes on to pdftotext.
        EXPECT_TRUE(printReport(report, printer));
        QProcess reader;
        // -layout keeps the columns on their lines, "-" sends the text to standard output, and
        // waitForFinished(-1) waits without a time limit.
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(reader.waitForFinished(-1));
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

    QString previousFolder_;
};

// Stands in for the main window's status bar: notes every text written.
class StatusRecorder : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE makes showMessage callable by name through Qt's meta-object system; texts keeps
    // every call in order, an empty text included.
    Q_INVOKABLE void showMessage(const QString& text) { texts << text; }
    QStringList texts;
};

// Runs of blanks folded into one, so that columns compare as words.
QString folded(const QString& text) {
    // simplified() also trims both ends and turns line breaks into blanks, so neighbouring printed
    // lines read as one run of words.
    return text.simplified();
}

} // namespace

TEST_F(BalancePrintoutTest, TheAreaReportPrintsDetailAndSummedLines) {
    FLSERVER table(writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords()));
    // Detail rows show square metres with two decimals and hectares with six, one hectare being
    // 10000 m²: 100,00 gives 0,010000 and 250,50 gives 0,025050. The summed line of 01100 holds
    // the total of that code's rows.
    const QString text = folded(
        printedText(balanceReport(BalanceKind::FLAECHEN, readBalanceRows(table), QStringLiteral("PLAN1"))));
    table.Close();
    for (const char* expected : {
             "Flächenbilanz für PLAN1",
             "Einzelnachweis der Flächen (aufgelistet nach Schlüsselnummer)",
             "Schlüssel Bezeichnung Fläche (m²) Fläche (ha) Objekt-ID Wert 1 Wert 2 Wert 3",
             "01100 Reines Wohngebiet 100,00 0,010000 1A2 1 2 3",
             "02200 Mischgebiet 250,50 0,025050 1C4 1 0 2",
             "Kumulierter Nachweis der Flächen (aufgelistet nach Schlüsselnummer)",
             "01100 Reines Wohngebiet 150,00 0,015000",
             "Seite 1",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(BalancePrintoutTest, ALongBalanceRunsOverPagesWithItsHeadings) {
    QList<BalanceRecord> records;
    // 150 records of 10 each: the first 100 get code 01100, the last 50 code 04400, with ids 1 to
    // 150, enough to need a second page.
    for (int i = 0; i < 150; ++i)
        records << record(i < 100 ? "01100" : "04400", "Wohngebiet", 10,
                          QByteArray::number(i + 1).constData());
    // Written with 0 decimals, so the sums print as 1.000 and 500 with the German thousands point.
    FLSERVER table(writeBalance(QStringLiteral("ME"), QStringLiteral("VIEL"), records, 0));
    const QString text =
        printedText(balanceReport(BalanceKind::MENGEN, readBalanceRows(table), QStringLiteral("VIEL")));
    table.Close();
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2")));
    // Title and headings are counted in the unfolded text and must appear at least twice, once per
    // page.
    EXPECT_GE(text.count(QStringLiteral("Mengenbilanz für VIEL")), 2);
    EXPECT_GE(text.count(QStringLiteral("Objekt-ID")), 2);
    EXPECT_TRUE(folded(text).contains(QStringLiteral("01100 Wohngebiet 1.000")));
    EXPECT_TRUE(folded(text).contains(QStringLiteral("04400 Wohngebiet 500")));
}

TEST_F(BalancePrintoutTest, ThePreviewOpensWhereverTheProgramRunsWithoutAReportFile) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords());
    writeBalance(QStringLiteral("LI"), QStringLiteral("PLAN1"), threeRecords());
    WDTAFLBIL window(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
    // ASSERT stops the test here, since both pages are indexed below.
    ASSERT_EQ(window.pages().size(), 2);

    // Started from an empty folder, with no report file anywhere.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    PreviewCloser previews;
    StatusRecorder status;
    // The status bar is found as the global object OSTATUSBAR; the recorder takes its place and is
    // removed again before it goes out of scope.
    tessarin::fennick::SetGlobalObject(QStringLiteral("OSTATUSBAR"), &status);
    window.pages().at(0)->PBDRUCKEN();
    window.pages().at(1)->PBDRUCKEN();
    EXPECT_EQ(previews.titles,
              (QStringList{QStringLiteral("Flächenbilanz"), QStringLiteral("Längenbilanz")}));
    EXPECT_TRUE(previews.cutToolBars.isEmpty()) << "the preview opens wide enough for its tool bar";
    // Hidden entries count too, so not even a dot-file may be left in the current folder.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(previews.jobNames,
              (QStringList{QStringLiteral("Flächenbilanz.prn"), QStringLiteral("Längenbilanz.prn")}));
    EXPECT_TRUE(status.texts.isEmpty()) << "a preview prints nothing";
    tessarin::fennick::SetGlobal(QStringLiteral("OSTATUSBAR"), QVariant());
}

// Printing, unlike previewing, says so in the status bar while it runs, and
// each balance prints under its own job name.
TEST_F(BalancePrintoutTest, PrintingSaysSoInTheStatusBar) {
    FLSERVER table(writeBalance(QStringLiteral("LI"), QStringLiteral("PLAN1"), threeRecords()));
    const BalanceReport report =
        balanceReport(BalanceKind::LINIEN, readBalanceRows(table), QStringLiteral("PLAN1"));
    table.Close();
    StatusRecorder status;
    tessarin::fennick::SetGlobalObject(QStringLiteral("OSTATUSBAR"), &status);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("linien.pdf")));
    EXPECT_TRUE(printBalance(report, balanceTexts(BalanceKind::LINIEN), printer));
    // The printing text is shown first and then cleared with an empty text.
    EXPECT_EQ(status.texts, (QStringList{QStringLiteral("Drucke Längenbilanz..."), QString()}));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("linien.pdf"))).size() > 0);
    tessarin::fennick::SetGlobal(QStringLiteral("OSTATUSBAR"), QVariant());

    // Each kind maps to its job name ending in .prn and to its status text; the loop checks all
    // three kinds.
    const struct {
        BalanceKind kind;
        const char* job;
        const char* status;
    } cases[] = {{BalanceKind::FLAECHEN, "Flächenbilanz.prn", "Drucke Flächenbilanz..."},
                 {BalanceKind::LINIEN, "Längenbilanz.prn", "Drucke Längenbilanz..."},
                 {BalanceKind::MENGEN, "Mengenbilanz.prn", "Drucke Mengenbilanz..."}};
    for (const auto& c : cases) {
        EXPECT_EQ(printJobName(balanceTexts(c.kind)), QString::fromUtf8(c.job));
        EXPECT_EQ(printingStatus(balanceTexts(c.kind)), QString::fromUtf8(c.status));
    }
}

#include "balance_printout_test.moc"
