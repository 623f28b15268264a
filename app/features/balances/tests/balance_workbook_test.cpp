// The spreadsheet export of the balance window: the workbook read back with
// an independent reader (openpyxl), a new file on every press, and the boxes
// of a saved and of a failed export.
#include "balances/shared/balance_workbook.h"
#include "balances/spreadsheet_desktop.h"
#include "balances/wdta_fl_bil.h"
#include "balances_fixture.h"
#include "gui/desktop_opener.h"
#include "support/fixed_clock.h"
#include "support/german_number_format.h"
#include "support/hanging_query.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <functional>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <variant>

using namespace tessarin::balances;
using namespace tessarin::balances::testing;

namespace {

// A cell as the reader gives it: a text, or a number.
using Cell = std::variant<QString, double>;
using Cells = std::map<std::pair<int, int>, Cell>;

using Position = std::pair<int, int>;

struct Workbook {
    QStringList sheets;
    std::map<QString, Cells> cells;
    std::map<QString, QStringList> widenedColumns;
    // Every number as the file holds it, and its number format.
    std::map<QString, std::map<Position, QString>> numberTexts;
    std::map<QString, std::map<Position, QString>> formats;
};

Workbook readWorkbook(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BALANCES_WORKBOOK_READER), file});
    // However long python3 with openpyxl takes to start on a busy machine:
    // the test's time limit bounds the wait.
    EXPECT_TRUE(reader.waitForFinished(-1));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    Workbook book;
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.value(0) == QLatin1String("SHEET"))
            book.sheets << parts.value(1);
        else if (parts.value(0) == QLatin1String("WIDTH"))
            book.widenedColumns[parts.value(1)] << parts.value(2);
        else if (parts.value(0) == QLatin1String("FORMAT"))
            book.formats[parts.value(1)][{parts.value(2).toInt(), parts.value(3).toInt()}] = parts.value(4);
        else if (parts.size() == 5) {
            const Position position{parts.at(1).toInt(), parts.at(2).toInt()};
            const bool number = parts.at(3) == QLatin1String("n");
            book.cells[parts.at(0)][position] = number ? Cell(parts.at(4).toDouble()) : Cell(parts.at(4));
            if (number)
                book.numberTexts[parts.at(0)][position] = parts.at(4);
        }
    }
    return book;
}

// Expected cells by row: a row's values from column 1; an empty text or an
// invalid variant leaves that cell out.
Cells expectedCells(const std::map<int, QVariantList>& rows) {
    Cells cells;
    for (const auto& [row, values] : rows)
        for (int column = 1; column <= values.size(); ++column) {
            const QVariant& value = values.at(column - 1);
            if (value.typeId() == QMetaType::QString)
                cells[{row, column}] = value.toString();
            else if (value.isValid())
                cells[{row, column}] = value.toDouble();
        }
    return cells;
}

void expectSameCells(const Cells& actual, const Cells& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& [position, cell] : expected) {
        SCOPED_TRACE(
            QStringLiteral("row %1 column %2").arg(position.first).arg(position.second).toStdString());
        const auto found = actual.find(position);
        ASSERT_NE(found, actual.end());
        ASSERT_EQ(found->second.index(), cell.index());
        if (const auto* text = std::get_if<QString>(&cell))
            EXPECT_EQ(std::get<QString>(found->second), *text);
        else
            EXPECT_NEAR(std::get<double>(found->second), std::get<double>(cell), 1e-9);
    }
}

QVariantList row(std::initializer_list<QVariant> values) {
    return QVariantList(values);
}

class BalanceWorkbookTest : public BalancesTest {
protected:
    void SetUp() override {
        BalancesTest::SetUp();
        saved_ = spreadsheetDesktop();
        spreadsheetDesktop() = {
            [this](QObject*, const SpreadsheetDesktop::Answered& answered) { answered(associated_); },
            [this](const QString& file, const SpreadsheetDesktop::Refusal&) {
                opened_ << file;
                return true;
            }};
    }
    void TearDown() override {
        spreadsheetDesktop() = saved_;
        BalancesTest::TearDown();
    }

    bool associated_ = false;
    QStringList opened_;
    // The desktop access as the test found it: the real one.
    SpreadsheetDesktop saved_;
};

// Counts the key presses that reach a window.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(QWidget* window) : window_(window) { window_->installEventFilter(this); }
    ~KeyCounter() override { window_->removeEventFilter(this); }
    int pressed = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++pressed;
        return false;
    }

private:
    QWidget* window_;
};

// The ids without the blanks that fill their field.
// The desktop's query and opener ("xdg-mime", "xdg-open") as scripts of
// the test's own, first on PATH for the test's life. The opener notes every
// file it is handed in "geoeffnet" beside them.
class StandInDesktop {
public:
    StandInDesktop(const QByteArray& queryScript, const QByteArray& openerScript)
        : savedPath_(qgetenv("PATH")) {
        write(QStringLiteral("xdg-mime"), queryScript);
        write(QStringLiteral("xdg-open"), "echo \"$1\" >> '" +
                                              QFile::encodeName(dir_.filePath(QStringLiteral("geoeffnet"))) +
                                              "'\n" + openerScript);
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + savedPath_);
    }
    ~StandInDesktop() { qputenv("PATH", savedPath_); }
    StandInDesktop(const StandInDesktop&) = delete;
    StandInDesktop& operator=(const StandInDesktop&) = delete;

    // Puts an opener on PATH that is marked executable but is no program:
    // the desktop's opener is found and cannot be started.
    void openerIsNoProgram() { writeExecutable(QStringLiteral("xdg-open"), "kein Programm\n"); }

    QStringList opened() const {
        QFile noted(dir_.filePath(QStringLiteral("geoeffnet")));
        if (!noted.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(noted.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    void write(const QString& name, const QByteArray& body) {
        writeExecutable(name, "#!/bin/sh\n" + body + "\n");
    }
    void writeExecutable(const QString& name, const QByteArray& contents) {
        QFile script(dir_.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(contents);
        script.close();
        ASSERT_TRUE(
            QFile::setPermissions(script.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QTemporaryDir dir_;
    QByteArray savedPath_;
};

const QString id1 = QStringLiteral("1A2");
const QString id2 = QStringLiteral("1B7");
const QString id3 = QStringLiteral("1C4");

} // namespace

TEST_F(BalanceWorkbookTest, OneWorkbookHoldsEveryBalanceAsItsSheet) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords());
    writeBalance(QStringLiteral("LI"), QStringLiteral("PLAN1"), threeRecords());
    writeBalance(QStringLiteral("ME"), QStringLiteral("PLAN1"),
                 {record("05100", "Baum", 2, "A3"), record("05100", "Baum", 1, "A1", {1, 1, 1}),
                  record("05100", "Baum", 1, "A2")},
                 0);
    associated_ = true;
    WDTAFLBIL window(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
    window.PBEXCEL();
    const QString file = path(QStringLiteral("PLAN1.xlsx"));
    ASSERT_EQ(opened_, QStringList{file});
    EXPECT_TRUE(messages->boxes().isEmpty());

    const Workbook book = readWorkbook(file);
    ASSERT_EQ(book.sheets, (QStringList{"Flächenbilanz", "Längenbilanz", "Mengenbilanz"}));
    const QString name = dir.path() + QStringLiteral("/PLAN1");
    expectSameCells(
        book.cells.at(QStringLiteral("Flächenbilanz")),
        expectedCells({
            {1, row({QStringLiteral("Flächenbilanz für ") + name})},
            {4, row({QStringLiteral("Einzelnachweis der Flächen (aufgelistet nach Schlüsselnummer)")})},
            {6, row({"Schlüssel", "Bezeichnung", "Größe m²", "Größe ha", "ID", "WERT1", "WERT2", "WERT3"})},
            {7, row({"01100", "Reines Wohngebiet", 100.0, 0.01, id1, 1.0, 2.0, 3.0})},
            {8, row({"01100", "Wohngebiet rein", 50.0, 0.005, id2, 0.0, 0.0, 0.0})},
            {9, row({"02200", "Mischgebiet", 250.5, 0.02505, id3, 1.0, 0.0, 2.0})},
            {13,
             row({QStringLiteral("Kumulierter Nachweis der Flächen (aufgelistet nach Schlüsselnummer)")})},
            {15, row({"Schlüssel", "Bezeichnung", "Größe m²", "Größe ha"})},
            {16, row({"01100", "Reines Wohngebiet", 150.0, 0.015})},
            {17, row({"02200", "Mischgebiet", 250.5, 0.02505})},
        }));
    expectSameCells(
        book.cells.at(QStringLiteral("Längenbilanz")),
        expectedCells({
            {1, row({QStringLiteral("Längenbilanz für ") + name})},
            {4, row({QStringLiteral("Einzelnachweis der Längen (aufgelistet nach Schlüsselnummer)")})},
            {6, row({"Schlüssel", "Bezeichnung", "Länge m", "Länge km", "ID", "WERT1", "WERT2", "WERT3"})},
            {7, row({"01100", "Reines Wohngebiet", 100.0, 0.1, id1, 1.0, 2.0, 3.0})},
            {8, row({"01100", "Wohngebiet rein", 50.0, 0.05, id2, 0.0, 0.0, 0.0})},
            {9, row({"02200", "Mischgebiet", 250.5, 0.2505, id3, 1.0, 0.0, 2.0})},
            {13, row({QStringLiteral("Kumulierter Nachweis der Längen (aufgelistet nach Schlüsselnummer)")})},
            {15, row({"Schlüssel", "Bezeichnung", "Länge m", "Länge km"})},
            {16, row({"01100", "Reines Wohngebiet", 150.0, 0.15})},
            {17, row({"02200", "Mischgebiet", 250.5, 0.2505})},
        }));
    // The quantity sheet lists the objects without their counts and sums
    // the counts per code.
    expectSameCells(
        book.cells.at(QStringLiteral("Mengenbilanz")),
        expectedCells({
            {1, row({QStringLiteral("Mengenbilanz für ") + name})},
            {4, row({QStringLiteral("Einzelnachweis der Objekte (aufgelistet nach Schlüsselnummer)")})},
            {6, row({"Schlüssel", "Bezeichnung", "ID", "WERT1", "WERT2", "WERT3"})},
            {7, row({"05100", "Baum", QStringLiteral("A3"), 0.0, 0.0, 0.0})},
            {8, row({"05100", "Baum", QStringLiteral("A1"), 1.0, 1.0, 1.0})},
            {9, row({"05100", "Baum", QStringLiteral("A2"), 0.0, 0.0, 0.0})},
            {13,
             row({QStringLiteral("Kumulierter Nachweis der Objekte (aufgelistet nach Schlüsselnummer)")})},
            {15, row({"Schlüssel", "Bezeichnung", "Anzahl"})},
            {16, row({"05100", "Baum", 4.0})},
        }));
    // The name column is fitted to the longest name.
    EXPECT_TRUE(book.widenedColumns.at(QStringLiteral("Flächenbilanz")).contains(QStringLiteral("B")));
}

// The export is offered whether or not the desktop has a program for
// workbooks: which it has is asked once the workbook is written, so that a
// program associated or removed while the window is open counts. Without one
// the box names the file.
TEST_F(BalanceWorkbookTest, TheExportIsAlwaysOfferedAndAsksForAProgramOnceWritten) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords());
    for (const bool associated : {false, true}) {
        SCOPED_TRACE(associated ? "a program associated" : "no program");
        associated_ = !associated;
        WDTAFLBIL window(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
        window.show();
        const auto* button =
            window.findChild<QPushButton*>(QStringLiteral("PBEXCEL"), Qt::FindDirectChildrenOnly);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());

        associated_ = associated;
        opened_.clear();
        const qsizetype boxesBefore = messages->boxes().size();
        window.PBEXCEL();
        const QString written = opened_.isEmpty() ? QString() : opened_.first();
        EXPECT_EQ(opened_.size(), associated ? 1 : 0);
        ASSERT_EQ(messages->boxes().size() - boxesBefore, associated ? 0 : 1);
        if (associated)
            EXPECT_TRUE(QFile::exists(written)) << written.toStdString();
        else
            EXPECT_TRUE(messages->boxes().last().text.contains(
                QDir::toNativeSeparators(path(QStringLiteral("PLAN1.xlsx")))));
    }
}

TEST_F(BalanceWorkbookTest, EveryPressWritesANewWorkbookAndSaysWhere) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords());
    WDTAFLBIL window(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
    window.PBEXCEL();
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("PLAN1.xlsx"))));
    const qint64 firstSize = QFileInfo(path(QStringLiteral("PLAN1.xlsx"))).size();
    window.PBEXCEL();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("PLAN1 (2).xlsx"))));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("PLAN1.xlsx"))).size(), firstSize);
    // No program for workbooks: the path is shown instead.
    EXPECT_TRUE(opened_.isEmpty());
    ASSERT_EQ(messages->boxes().size(), 2);
    EXPECT_TRUE(messages->boxes().at(1).text.contains(
        QDir::toNativeSeparators(path(QStringLiteral("PLAN1 (2).xlsx")))));
    // Nothing but the workbooks and the tables is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files | QDir::Hidden).size(), 2);
}

// The desktop is asked beside the window: while a query that hangs runs,
// the workbook is written, the window takes the keys that come and a second
// press writes nothing; once a minute has passed on the program's clock the
// box names the workbook. A window closed meanwhile shows no box. Either way
// nothing of the query runs on.
TEST_F(BalanceWorkbookTest, AHangingDesktopQueryLeavesTheWindowAnswering) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords());
    spreadsheetDesktop() = saved_;
    const auto workbooks = [this] {
        return QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    };
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the window closed while the desktop is asked" : "the window left open");
        const tessarin::testing::FixedClock clock;
        tessarin::testing::HangingQuery hanging;
        WDTAFLBIL window(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
        window.show();
        const QStringList before = workbooks();
        const qsizetype boxesBefore = messages->boxes().size();
        window.PBEXCEL();
        const QStringList written = workbooks();
        ASSERT_EQ(written.size(), before.size() + 1);
        EXPECT_EQ(messages->boxes().size(), boxesBefore);
        ASSERT_TRUE(hanging.started());

        KeyCounter keys(&window);
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
        EXPECT_TRUE(QTest::qWaitFor([&keys] { return keys.pressed > 0; }, 60000));
        EXPECT_TRUE(window.askingDesktop());
        window.PBEXCEL();
        EXPECT_EQ(workbooks(), written) << "a press while the desktop is asked wrote a workbook";

        if (closed)
            window.close();
        tessarin::Clock::advance(std::chrono::minutes(1));
        EXPECT_TRUE(hanging.allEnded()) << "the query's script or its child still runs";
        if (closed) {
            QTest::qWait(300);
            EXPECT_EQ(messages->boxes().size(), boxesBefore);
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages->boxes().size() > boxesBefore; }, 60000));
        const auto added = std::find_if(written.begin(), written.end(),
                                        [&before](const QString& name) { return !before.contains(name); });
        ASSERT_NE(added, written.end());
        EXPECT_TRUE(messages->boxes().last().text.contains(QDir::toNativeSeparators(dir.filePath(*added))))
            << messages->boxes().last().text.toStdString();
        EXPECT_FALSE(window.askingDesktop());
        EXPECT_TRUE(opened_.isEmpty());
    }
}

// Only the name of one desktop entry is a program: a query that answers
// anything else, however long, and exits 0 names none, and the box names the
// workbook without an opener being asked. A program that is named but cannot
// be started, and an opener on PATH that cannot be started, are said so in
// the box that names the workbook.
TEST_F(BalanceWorkbookTest, OnlyAProgramThatStartsTakesTheWorkbookElseTheBoxNamesIt) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords());
    spreadsheetDesktop() = saved_;
    tessarin::gui::DesktopOpener::install(nullptr);
    const struct {
        const char* desktop;
        QByteArray query;
        QByteArray opener;
        bool handedOver;
        bool programFailed;
        bool openerIsAProgram = true;
    } cases[] = {
        {"bytes of no meaning", "head -c 3072 /dev/urandom\nexit 0", "exit 0", false, false},
        {"a megabyte of lines", "yes tabelle.desktop | head -c 1048576\nexit 0", "exit 0", false, false},
        {"an empty line", "echo\nexit 0", "exit 0", false, false},
        {"two programs", "printf 'a.desktop\\nb.desktop\\n'\nexit 0", "exit 0", false, false},
        {"a program that starts", "echo tabelle.desktop\nexit 0", "exit 0", true, false},
        {"a program that cannot start", "echo tabelle.desktop\nexit 0",
         "echo 'xdg-open: no method available for opening' >&2\nexit 3", true, true},
        {"an opener that is found but cannot be started", "echo tabelle.desktop\nexit 0", "exit 0", false,
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        StandInDesktop desktop(c.query, c.opener);
        if (!c.openerIsAProgram)
            desktop.openerIsNoProgram();
        WDTAFLBIL window(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
        window.show();
        const QStringList before = QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        const qsizetype boxesBefore = messages->boxes().size();
        window.PBEXCEL();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.askingDesktop(); }, 60000));
        QStringList written = QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        for (const QString& name : before)
            written.removeOne(name);
        ASSERT_EQ(written.size(), 1);
        const QString workbook = dir.filePath(written.first());
        if (c.handedOver)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.opened().isEmpty(); }, 60000));
        EXPECT_EQ(desktop.opened(), c.handedOver ? QStringList{workbook} : QStringList());
        const bool boxed = !c.handedOver || c.programFailed;
        if (boxed)
            ASSERT_TRUE(QTest::qWaitFor([&] { return messages->boxes().size() > boxesBefore; }, 60000));
        else
            QTest::qWait(300);
        ASSERT_EQ(messages->boxes().size() - boxesBefore, boxed ? 1 : 0);
        if (!boxed)
            continue;
        const QString said = messages->boxes().last().text;
        EXPECT_EQ(messages->boxes().last().caption, QStringLiteral("Kardune - Bilanzierung"));
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(workbook))) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("ließ sich nicht starten")), c.programFailed)
            << said.toStdString();
    }
}

TEST_F(BalanceWorkbookTest, AFolderThatTakesNoFileIsReported) {
    const QString folder = dir.path() + QStringLiteral("/weg/");
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords(), 2, folder);
    WDTAFLBIL window(nullptr, folder + QStringLiteral("FL_PLAN1.DBF"));
    // The folder goes while the window is open (a removed stick, a lost share).
    ASSERT_TRUE(QDir(folder).removeRecursively());
    window.PBEXCEL();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, QStringLiteral("Kardune - Bilanzierung"));
    EXPECT_TRUE(messages->boxes().at(0).text.contains(QStringLiteral("kann nicht geschrieben werden")));
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PLAN1.xlsx")));
}

TEST(BalanceWorkbook, AFailedSaveLeavesNoFile) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("A.xlsx"));
    {
        BalanceWorkbook workbook(target);
        workbook.addBalanceSheet(BalanceKind::FLAECHEN, {}, QStringLiteral("A"));
        // Someone else takes the name meanwhile: it is not replaced.
        QFile other(target);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("fremd");
        other.close();
        QString error;
        EXPECT_FALSE(workbook.save(&error));
        EXPECT_FALSE(error.isEmpty());
    }
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("fremd"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

namespace {

// Sets the process's umask for one test.
class ProcessUmask {
public:
    explicit ProcessUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ProcessUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

BalanceRows twoAreaRows() {
    BalanceRows balance;
    balance.decimals = 2;
    balance.rows = {
        {QStringLiteral("01100"), QStringLiteral("Wohngebiet"), 100.25, QStringLiteral("A1"), {1.5, 0, 0}},
        {QStringLiteral("02200"), QStringLiteral("Mischgebiet"), 50, QStringLiteral("A2"), {}}};
    return balance;
}

} // namespace

TEST(BalanceWorkbook, AGermanNumberFormatLeavesTheFileAsEveryReaderExpects) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("A.xlsx"));
    {
        const tessarin::testing::GermanNumberFormat german;
        const ProcessUmask usualMask(022);
        ASSERT_TRUE(german.active()) << "the locale de_DE.UTF-8 is not installed";
        BalanceWorkbook workbook(target);
        workbook.addBalanceSheet(BalanceKind::FLAECHEN, twoAreaRows(), QStringLiteral("A"));
        QString error;
        ASSERT_TRUE(workbook.save(&error)) << error.toStdString();
    }
    // Readable by colleagues like the tables beside it.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    const Workbook book = readWorkbook(target);
    const Cells& cells = book.cells.at(QStringLiteral("Flächenbilanz"));
    EXPECT_NEAR(std::get<double>(cells.at({7, 3})), 100.25, 1e-9);
    EXPECT_NEAR(std::get<double>(cells.at({7, 4})), 0.010025, 1e-9);
    // A weight is whole, as its field and its column are.
    EXPECT_NEAR(std::get<double>(cells.at({7, 6})), 2, 1e-9);
    EXPECT_FALSE(book.widenedColumns.at(QStringLiteral("Flächenbilanz")).isEmpty());
}

// A number is the number its column shows: rounded to the column's
// decimals, which its number format shows with the thousands grouped.
TEST(BalanceWorkbook, NumbersAreRoundedToTheDecimalsTheirFormatShows) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("A.xlsx"));
    BalanceRows balance;
    balance.decimals = 2;
    balance.rows = {{QStringLiteral("01100"),
                     QStringLiteral("Wohngebiet"),
                     8765.43,
                     QStringLiteral("A1        "),
                     {1.5, 0.4, 1234567}}};
    {
        BalanceWorkbook workbook(target);
        workbook.addBalanceSheet(BalanceKind::FLAECHEN, balance, QStringLiteral("A"));
        QString error;
        ASSERT_TRUE(workbook.save(&error)) << error.toStdString();
    }
    const Workbook book = readWorkbook(target);
    const QString sheet = QStringLiteral("Flächenbilanz");
    struct Case {
        Position cell;
        const char* stored;
        const char* format;
    };
    const Case cases[] = {
        {{7, 3}, "8765.43", "#,##0.00"},
        {{7, 4}, "0.876543", "#,##0.000000"},
        {{7, 6}, "2", "#,##0"},
        {{7, 7}, "0", "#,##0"},
        {{7, 8}, "1234567", "#,##0"},
        {{14, 3}, "8765.43", "#,##0.00"},
        {{14, 4}, "0.876543", "#,##0.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(c.cell.first).arg(c.cell.second).toStdString());
        EXPECT_EQ(book.numberTexts.at(sheet).at(c.cell), QString::fromLatin1(c.stored));
        EXPECT_EQ(book.formats.at(sheet).at(c.cell), QString::fromLatin1(c.format));
    }
    EXPECT_EQ(std::get<QString>(book.cells.at(sheet).at({7, 5})), QStringLiteral("A1"));
}

TEST_F(BalanceWorkbookTest, AFailedExportSaysInGermanWhatFailedAndNamesTheFile) {
    const QString folder = dir.path() + QStringLiteral("/weg");
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords(), 2,
                 folder + QStringLiteral("/"));
    WDTAFLBIL window(nullptr, folder + QStringLiteral("/FL_PLAN1.DBF"));
    const auto expectBox = [&](const QString& reason) {
        ASSERT_EQ(messages->boxes().size(), 1);
        const QString text = messages->boxes().at(0).text;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folder + QStringLiteral("/PLAN1.xlsx"))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(reason)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << text.toStdString();
        messages->clear();
    };
    {
        // The file may grow only to a few bytes: every write beyond fails as
        // on a full disk, whoever runs the test.
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        window.PBEXCEL();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        expectBox(QStringLiteral("Die Datei würde größer, als erlaubt ist."));
        // Nothing half-written is left behind.
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files | QDir::Hidden).isEmpty());
    }
    // No folder to write into: the tables' folder has become a file.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window.PBEXCEL();
    expectBox(QStringLiteral("Der Ordner ist nicht vorhanden."));
}

namespace {

// A balance whose sheet is larger than the small disks below.
BalanceRows manyAreaRows() {
    BalanceRows balance;
    balance.decimals = 2;
    for (int i = 0; i < 6000; ++i)
        balance.rows.append({QStringLiteral("%1").arg(i / 100, 5, 10, QLatin1Char('0')),
                             QStringLiteral("Wohngebiet"),
                             100.25 + i,
                             QStringLiteral("A%1").arg(i),
                             {1, 0, 2}});
    return balance;
}

// A disk of 256 KB at `folder`, seen only by this (forked, single-threaded)
// process: a mount namespace of its own, inside a user namespace of its own
// where it is not root. False where the machine allows neither.
bool mountSmallDisk(const QString& folder) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        const auto write = [](const char* file, const std::string& text) {
            QFile out(QString::fromLatin1(file));
            return out.open(QIODevice::WriteOnly) && out.write(text.data(), qint64(text.size())) > 0;
        };
        if (!write("/proc/self/setgroups", "deny") ||
            !write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") == 0;
}

// How an export run in a child process ended: what save() answered ("" when
// the workbook was saved, the German reason otherwise) and the files its
// folder held afterwards, or why it did not end.
struct ChildExport {
    QString answer;
    QStringList files;
};

// Forks, runs `prepare` (false: the child answers "nicht vorbereitet") and
// then an export of many rows to `target` in the child, with the file-size
// signal as the system sets it by default. Bounded: a child that does not
// end within a minute is killed.
ChildExport exportInChild(const QString& target, const std::function<bool()>& prepare) {
    int channel[2];
    if (::pipe(channel) != 0)
        return {QStringLiteral("keine Pipe"), {}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_DFL);
        QString report = QStringLiteral("nicht vorbereitet");
        if (prepare()) {
            QString error;
            {
                BalanceWorkbook workbook(target);
                workbook.addBalanceSheet(BalanceKind::FLAECHEN, manyAreaRows(), QStringLiteral("A"));
                if (!workbook.save(&error) && error.isEmpty())
                    error = QStringLiteral("ohne Grund");
            }
            report = error + u'\n' +
                     QDir(QFileInfo(target).absolutePath())
                         .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
                         .join(u'\n');
        }
        const QByteArray bytes = report.toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(channel[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    pollfd readable{channel[0], POLLIN, 0};
    while (clock.elapsed() < 60000 && ::poll(&readable, 1, 1000) >= 0) {
        char buffer[4096];
        const ssize_t got =
            (readable.revents & (POLLIN | POLLHUP)) ? ::read(channel[0], buffer, sizeof buffer) : -1;
        if (got == 0)
            break;
        if (got > 0)
            received.append(buffer, got);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (clock.elapsed() > 60000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return {QStringLiteral("nicht beendet"), {}};
        }
        QThread::msleep(10);
    }
    if (WIFSIGNALED(status))
        return {QStringLiteral("Signal %1").arg(WTERMSIG(status)), {}};
    QStringList lines = QString::fromUtf8(received).split(u'\n', Qt::KeepEmptyParts);
    const QString answer = lines.takeFirst();
    lines.removeAll(QString());
    return {answer, lines};
}

} // namespace

// The library packs the workbook from parts it writes to temporary files
// first, and does not notice when one of those writes fails: a full disk or
// a file-size limit cuts a part short in a workbook that still opens. Such a
// workbook is never named as saved; a full temporary folder does not
// matter, and a file-size limit does not end the program.
TEST(BalanceWorkbook, AWorkbookCutShortIsNeverSaved) {
    QTemporaryDir dir;
    const QString smallDisk = dir.filePath(QStringLiteral("klein"));
    const QString folder = dir.filePath(QStringLiteral("ziel"));
    ASSERT_TRUE(QDir().mkpath(smallDisk) && QDir().mkpath(folder));
    struct Case {
        const char* name;
        QString target;
        std::function<bool()> prepare;
        QString answer;
    };
    const Case cases[] = {
        {"file-size limit", folder + QStringLiteral("/B.xlsx"),
         [] {
             const rlimit small{256 * 1024, 256 * 1024};
             return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         QStringLiteral("Die Datei würde größer, als erlaubt ist.")},
        {"full temporary folder", folder + QStringLiteral("/A.xlsx"),
         [&] {
             return mountSmallDisk(smallDisk) && ::setenv("TMPDIR", QFile::encodeName(smallDisk), 1) == 0;
         },
         QString()},
        {"full disk", smallDisk + QStringLiteral("/A.xlsx"), [&] { return mountSmallDisk(smallDisk); },
         QStringLiteral("Der Datenträger ist voll.")},
    };
    QStringList notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildExport done = exportInChild(c.target, c.prepare);
        if (done.answer == QLatin1String("nicht vorbereitet")) {
            notRun << QString::fromLatin1(c.name);
            continue;
        }
        EXPECT_EQ(done.answer, c.answer);
        // Saved, the workbook is there with every row; failed, nothing is.
        EXPECT_EQ(done.files,
                  c.answer.isEmpty() ? QStringList{QFileInfo(c.target).fileName()} : QStringList());
        if (c.answer.isEmpty()) {
            const Workbook book = readWorkbook(c.target);
            EXPECT_EQ(std::get<QString>(book.cells.at(QStringLiteral("Flächenbilanz")).at({6006, 5})),
                      QStringLiteral("A5999"));
            ASSERT_TRUE(QFile::remove(c.target));
        }
    }
    if (!notRun.isEmpty()) {
        GTEST_SKIP() << "this machine mounts no small disk for a test: " << notRun.join(", ").toStdString();
    }
}
