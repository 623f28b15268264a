// The project window's automation members on real balance tables in a
// temporary attribute-data folder: create, write (weights passed, from the
// catalogue, or 0 without one), walk by code, read fields, close, the exact
// log lines, names and kinds from outside confined, failures answered "0",
// and the balance window and object explorer shown through their makers.
#include "automation_fixture.h"
#include "balance_tables/fl_server.h"
#include "base/init_globals.h"
#include "projects/project_automation.h"
#include "projects/project_classes.h"
#include "projects/shared/balance_windows.h"
#include "utility/log_file.h"

#include <QDir>
#include <QFile>

namespace tessarin::projects {
namespace {

// Each test starts from a window captioned "Plan" with the S_PFAD and Z_PFAD folder properties.
// The window and explorer makers are replaced by recorders that log each request and return a bare
// widget, so the tests can check what was asked for and, through QPointer, when the automation
// destroys what it got.
class ProjectAutomationTest : public testing::AutomationMembersTest {
protected:
    void SetUp() override {
        AutomationMembersTest::SetUp();
        window_.setWindowTitle(QStringLiteral("Plan"));
        // The folder keeps its trailing slash; the last test expects S_PFAD to return it with that
        // slash.
        window_.setProperty("S_PFAD", path(QStringLiteral("Plan/SACHDAT")) + QLatin1Char('/'));
        window_.setProperty("Z_PFAD", path(QStringLiteral("Plan/CAD")) + QLatin1Char('/'));
        // Only the requested file is recorded, so balanceFiles_ holds full paths such as
        // path("Plan/SACHDAT/FL_L.DBF").
        setBalanceWindowMaker([this](QObject*, const QString& file, bool) {
            balanceFiles_ << file;
            return new QWidget;
        });
        // Folder and name are joined with no separator before recording, and the owner is kept
        // apart so a test can compare it with &window_.
        setObjectExplorerMaker([this](QObject* owner, const QString& folder, const QString& name) {
            explorers_ << folder + name;
            explorerOwners_ << owner;
            return new QWidget;
        });
        automation_ = new ProjectAutomation(&window_);
    }
    void TearDown() override {
        // automation_ is a QPointer, so it is already null if a test has deleted the automation,
        // and deleting null does nothing.
        delete automation_;
        // Both lambdas capture this, so they are cleared before the fixture goes away and no later
        // caller writes into freed lists.
        setBalanceWindowMaker({});
        setObjectExplorerMaker({});
        AutomationMembersTest::TearDown();
    }
    // Builds the path of a table in the attribute folder: balanceFile("FL_B1.DBF") gives
    // path("Plan/SACHDAT/FL_B1.DBF"). CREATEDB("B1", "2", "FL") names its table kind + "_" + name
    // + ".DBF".
    QString balanceFile(const char* name) const {
        return path(QStringLiteral("Plan/SACHDAT/")) + QString::fromLatin1(name);
    }

    QWidget window_;
    QPointer<ProjectAutomation> automation_;
    QStringList balanceFiles_;
    QStringList explorers_;
    QList<QObject*> explorerOwners_;
};

TEST_F(ProjectAutomationTest, CreateWriteWalkReadAndCloseWithTheirLogLines) {
    EXPECT_EQ(automation_->CREATEDB(QStringLiteral("B1"), QStringLiteral("2"), QStringLiteral("FL")),
              QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(balanceFile("FL_B1.DBF")));
    // 1,000 objects under three codes, the weights from the catalogue; one
    // code the catalogue lacks gets -1.
    for (int i = 0; i < 1000; ++i) {
        // i < 400 gives 400 records of "01000", 400..998 gives 599 of "02000", and i = 999 gives
        // one of "09999".
        const QString code = i < 400 ? QStringLiteral("01000") : i < 999 ? QStringLiteral("02000") : "09999";
        // ASSERT ends the test at the first refused write, so one failure does not repeat a
        // thousand times.
        ASSERT_EQ(automation_->WRITEDB(code, QStringLiteral("Fläche %1").arg(i), 10.5,
                                       QStringLiteral("OBJ%1").arg(i)),
                  QStringLiteral("1"));
    }
    // The same object again replaces its record.
    EXPECT_EQ(automation_->WRITEDB(QStringLiteral("01000"), QStringLiteral("neu"), 7, QStringLiteral("obj0"),
                                   9, 8, 7),
              QStringLiteral("1"));
    // The count stays at 1000 after the rewrite, so "obj0" matched the existing "OBJ0" regardless
    // of case.
    EXPECT_EQ(automation_->balanceTable()->RECCOUNT(), 1000);

    // The top record carries "01000" because the first 400 writes used that code.
    EXPECT_EQ(automation_->GOTOPDB(), QStringLiteral("1"));
    EXPECT_EQ(automation_->FIELDGETDB(QStringLiteral("CODE_NR")).toString(), QStringLiteral("01000"));
    // An unknown field gives an invalid QVariant, not an empty string.
    EXPECT_FALSE(automation_->FIELDGETDB(QStringLiteral("GIBTSNICHT")).isValid());
    QStringList codes;
    // NEXTCODEDB jumps to the first record with a different code, so starting on "01000" the loop
    // sees only "02000" and "09999". An empty string ends it.
    for (QVariant code = automation_->NEXTCODEDB(); !code.toString().isEmpty();
         code = automation_->NEXTCODEDB()) {
        codes << code.toString();
        if (code.toString() == QLatin1String("09999")) {
            EXPECT_DOUBLE_EQ(automation_->FIELDGETDB(QStringLiteral("WERT1")).toDouble(), -1);
        } else {
            // The catalogue codes get WERT3 = 6.0, while the code missing from the catalogue is
            // checked on WERT1.
            EXPECT_DOUBLE_EQ(automation_->FIELDGETDB(QStringLiteral("WERT3")).toDouble(), 6.0);
        }
    }
    EXPECT_EQ(codes, QStringList({"02000", "09999"}));
    // At the end it stays there.
    EXPECT_EQ(automation_->NEXTCODEDB().toString(), QString());
    automation_->SKIPDB();
    EXPECT_EQ(automation_->CLOSEDB(), QStringLiteral("1"));
    // With no table open, CLOSEDB answers "0", and so does GOTOPDB below.
    EXPECT_EQ(automation_->CLOSEDB(), QStringLiteral("0"));
    EXPECT_EQ(automation_->GOTOPDB(), QStringLiteral("0"));

    const QStringList lines = newLogLines();
    EXPECT_EQ(lines.first(), QStringLiteral("ActiveX-Anfrage: CreateDB B1 FL"));
    EXPECT_EQ(lines.at(1), QStringLiteral("ActiveX-Anfrage: WriteDB 01000 Fläche 0 OBJ0"));
    // Index 0 is the create, 1..1000 are the thousand writes, 1001 is the rewrite and 1002 the
    // first GoTopDB. The rewrite's extra weights do not appear in its line.
    EXPECT_EQ(lines.mid(1001, 2),
              QStringList({"ActiveX-Anfrage: WriteDB 01000 neu obj0", "ActiveX-Anfrage: GoTopDB"}));
    // SkipDB and CloseDB log a trailing space, and the closing GoTopDB is logged even though it
    // fails.
    EXPECT_EQ(
        lines.mid(lines.size() - 5),
        QStringList({"ActiveX-Anfrage: NextCodeDB", "ActiveX-Anfrage: SkipDB ", "ActiveX-Anfrage: CloseDB ",
                     "ActiveX-Anfrage: CloseDB ", "ActiveX-Anfrage: GoTopDB"}));
}

TEST_F(ProjectAutomationTest, OpenWithoutCreateWritesZeroWeightsAndMissingTablesAnswerZero) {
    ASSERT_EQ(automation_->CREATEDB(QStringLiteral("B2"), QStringLiteral("2"), QStringLiteral("LI")),
              QStringLiteral("1"));
    automation_->CLOSEDB();
    // Writing after the close is refused with "0" and a message box.
    EXPECT_EQ(automation_->WRITEDB(QStringLiteral("01000"), QStringLiteral("x"), 1, QStringLiteral("A")),
              QStringLiteral("0"));
    EXPECT_EQ(messages->boxes().last().text, QStringLiteral("Datenbank nicht geöffnet!"));

    // The table was created with kind "LI" but opens with "li", so the kind is matched without
    // regard to case.
    EXPECT_EQ(automation_->OPENDB(QStringLiteral("B2"), QStringLiteral("li")), QStringLiteral("1"));
    EXPECT_EQ(automation_->WRITEDB(QStringLiteral("01000"), QStringLiteral("x"), 1, QStringLiteral("A")),
              QStringLiteral("1"));
    // A table reached by OPENDB rather than CREATEDB writes weight 0.
    EXPECT_DOUBLE_EQ(automation_->FIELDGETDB(QStringLiteral("WERT2")).toDouble(), 0);

    // A failed open names the missing table in its box and leaves the B2 table open.
    EXPECT_EQ(automation_->OPENDB(QStringLiteral("FEHLT"), QStringLiteral("FL")), QStringLiteral("0"));
    EXPECT_EQ(messages->boxes().last().text, QStringLiteral("Datei FL_FEHLT nicht gefunden!"));
    // The table opened before stays.
    EXPECT_NE(automation_->balanceTable(), nullptr);
}

TEST_F(ProjectAutomationTest, NamesAndKindsFromOutsideNameOnlyTablesOfTheFolder) {
    const struct {
        const char* name;
        const char* kind;
    } refused[] = {{"../B", "FL"}, {"/tmp/B", "FL"}, {"B", "XX"}, {"B*", "FL"}, {"", "FL"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            automation_->CREATEDB(QString::fromUtf8(c.name), QStringLiteral("2"), QString::fromUtf8(c.kind)),
            QStringLiteral("0"));
        EXPECT_EQ(automation_->OPENDB(QString::fromUtf8(c.name), QString::fromUtf8(c.kind)),
                  QStringLiteral("0"));
    }
    EXPECT_EQ(automation_->balanceTable(), nullptr);
    // No table may appear in the attribute folder, nor one named after "B" in the data folder's
    // root.
    EXPECT_TRUE(QDir(path(QStringLiteral("Plan/SACHDAT"))).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("FL_B.DBF"))));
}

TEST_F(ProjectAutomationTest, BalanceWindowAndObjectExplorerAreReplacedAndClosedByCreate) {
    ASSERT_EQ(automation_->CREATEDB(QStringLiteral("L"), QStringLiteral("2"), QStringLiteral("LI")),
              QStringLiteral("1"));
    EXPECT_EQ(automation_->SHOWFLBIL(QStringLiteral("L")), QStringLiteral("1"));
    // Although the table was created as "LI", the balance window is asked for the FL_ table of
    // that name.
    EXPECT_EQ(balanceFiles_, QStringList({balanceFile("FL_L.DBF")}));
    QPointer<QWidget> first = automation_->balanceWindow();
    EXPECT_EQ(automation_->SHOWFLBIL(QStringLiteral("L")), QStringLiteral("1"));
    // A second SHOWFLBIL destroys the first window before showing its replacement.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(automation_->SHOWFLBIL(QStringLiteral("NICHTDA")), QStringLiteral("0"));
    EXPECT_EQ(automation_->SHOWFLBIL(QString()), QStringLiteral("0"));
    // The message comes from the empty name; the "NICHTDA" call fails as well, with "0".
    EXPECT_EQ(messages->boxes().last().text, QStringLiteral("Kein Dateiname für Bilanz angegeben!"));

    // Creating an area table in any case of "fl" closes the balance window.
    QPointer<QWidget> shown = automation_->balanceWindow();
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(automation_->CREATEDB(QStringLiteral("L"), QStringLiteral("2"), QStringLiteral("fl")),
              QStringLiteral("1"));
    EXPECT_TRUE(shown.isNull());

    automation_->SHOWOBJLIST(QStringLiteral("L"));
    QPointer<QWidget> explorer = automation_->objectExplorer();
    automation_->SHOWOBJLIST(QStringLiteral("L"));
    // As with the balance window, a second explorer replaces and destroys the first, but the maker
    // is called each time.
    EXPECT_TRUE(explorer.isNull());
    EXPECT_EQ(explorers_.size(), 2);
    // The explorer belongs to the project window's main window, as the
    // balance window does, whoever asked for it.
    EXPECT_EQ(explorerOwners_, (QList<QObject*>{&window_, &window_}));
    explorer = automation_->objectExplorer();
    delete automation_;
    // Deleting the automation also destroys the explorer it holds.
    EXPECT_TRUE(explorer.isNull());
}

TEST_F(ProjectAutomationTest, ReadsTheProjectWindowsCaptionAndFolders) {
    // TESTSTRING is "Ich bin das Projekt " followed by the window caption.
    EXPECT_EQ(automation_->TESTSTRING(), QStringLiteral("Ich bin das Projekt Plan"));
    EXPECT_EQ(automation_->S_PFAD(), path(QStringLiteral("Plan/SACHDAT/")));
    // Z_PFAD is read through Qt's property system rather than through a method call.
    EXPECT_EQ(automation_->property("Z_PFAD").toString(), path(QStringLiteral("Plan/CAD/")));
}

} // namespace
} // namespace tessarin::projects
