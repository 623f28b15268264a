// The order of the start-up steps and the decisions the sequence makes
// (window minimums, run-time menu items, the failed project table), with
// recording steps.
#include "shell/start_sequence.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using tessarin::shell::MenuInsertion;
using tessarin::shell::StartSequence;
using tessarin::shell::StartSteps;
using tessarin::shell::WindowGeometry;

namespace {

// Every start step is implemented by noting its name, with its arguments, in calls, so a test can
// compare the order the sequence drives. The few steps that return something give back the fields
// below, and mustEnd reports whether the step named endAfter has already run.
class RecordingSteps : public StartSteps {
public:
    QStringList calls;
    // Each insertion the sequence asks for is kept whole, so tests can check its id, command,
    // caption, description and anchors, not only the id that note writes.
    QList<MenuInsertion> menuItems;
    // Returned by storedGeometry; a test sets it to play the window size saved by an earlier run.
    WindowGeometry stored;
    // Taken from placeMainWindow, after the sequence has applied its minimums to the stored
    // geometry.
    WindowGeometry placed;
    // Maps a recent-project number to its name; recentProject gets an empty QString for any number
    // not in the map.
    QMap<int, QString> recent;
    // Returned for the environment variable "Kardune" only; any other name yields an empty string.
    QString kardune;
    // Returned by checkProjectTable; false drives the run down its failure path.
    bool projectTableOk = true;
    // The step after which the run must end (a quit request while it ran).
    QString endAfter;
    bool ended = false;

    // Every noted step passes through here, so calls is the full order and ended is checked
    // against every step.
    void note(const QString& call) {
        calls << call;
        // Once true it stays true, so mustEnd keeps reporting the quit at every later check, not
        // just the next one.
        ended = ended || call == endAfter;
    }

    void prepareRuntime() override { note("prepareRuntime"); }
    void createMainWindow(const QString& caption) override { note("createMainWindow " + caption); }
    void publishStatusBar() override { note("publishStatusBar"); }
    // The "5.1" returned here is the version that appears in the showWelcome line.
    QString startVersionText() override {
        note("GETVER");
        return "5.1";
    }
    void showWelcome(const QString& title, const QString& version, const QString& action) override {
        note("showWelcome " + title + " " + version + " " + action);
    }
    void setWelcomeAction(const QString& action) override { note("action " + action); }
    void checkCatalogueUpdate() override { note("CHKUPDATEOBJEKTDBS"); }
    void checkReorganisation() override { note("CHKREORG"); }
    void checkBalanceIndexes() override { note("CHKFLBILINDEX"); }
    void initGlobals() override { note("INITGLOBALS"); }
    void log(const QString& line) override { note("log " + line); }
    // Neither folder query is noted; they only feed the "Arbeitsverzeichnis ... Aktuelles
    // Verzeichnis ..." log line.
    QString programFolder() override { return "/p/VUV/"; }
    QString currentFolder() override { return "/p/VUV"; }
    void installErrorHandler() override { note("installErrorHandler"); }
    void startDdeServer() override { note("startDdeServer"); }
    WindowGeometry storedGeometry() override {
        note("storedGeometry");
        return stored;
    }
    void setApplicationIcon() override { note("setApplicationIcon"); }
    void enableStatusBar(const QString& text) override { note("enableStatusBar " + text); }
    // These three fixed texts reappear as the DATUM, MAPVERSION and VKVERSION status items.
    QString today() override { return "14.12.2026"; }
    QString mapVersion() override { return "?"; }
    QString programVersion() override { return "5.1"; }
    void addStatusItem(const QString& name, int width, const QString& text) override {
        note(QStringLiteral("statusItem %1 %2 %3").arg(name).arg(width).arg(text));
    }
    void placeMainWindow(const WindowGeometry& geometry, const QString& caption) override {
        placed = geometry;
        note("placeMainWindow " + caption);
    }
    QString environment(const QString& name) override { return name == "Kardune" ? kardune : QString(); }
    QString recentProject(int number) override { return recent.value(number); }
    void insertMenuItem(const MenuInsertion& item) override {
        menuItems << item;
        note(QStringLiteral("menu %1").arg(item.id));
    }
    void disableCommand(const QString& command) override { note("disable " + command); }
    void clearActiveProject() override { note("clearActiveProject"); }
    bool checkProjectTable() override {
        note("CHKPROJEKTDB");
        return projectTableOk;
    }
    void reportProjectTableFailure() override { note("reportProjectTableFailure"); }
    void closeWelcome() override { note("closeWelcome"); }
    void showMainWindow() override { note("showMainWindow"); }
    void openProjectExplorer() override { note("DATEIPROJEKTEXPLORER"); }
    // Returns 0, which is what run() gives back after a normal start.
    int runEventLoop() override {
        note("runEventLoop");
        return 0;
    }
    void releaseGlobals() override { note("AxitGlobal"); }
    bool mustEnd() override { return ended; }
};

} // namespace

// One recent project and Kardune "DOPK67" yield three menu insertions: 22848 for the catalogue
// item that value adds, 2 for recent project 1, and the separator -1.
TEST(StartSequence, RunsTheStepsInTheirOrder) {
    RecordingSteps steps;
    steps.recent = {{1, "Nord"}};
    steps.kardune = "DOPK67";
    EXPECT_EQ(StartSequence(steps).run(), 0);
    const QStringList expected = {
        "prepareRuntime",
        "createMainWindow Kardune Tessarin Manager",
        "publishStatusBar",
        "GETVER",
        "showWelcome Kardune Tessarin 5.1 Ich lade Systembibliotheken...",
        "action Ich prüfe Datenkonsistenz...",
        "CHKUPDATEOBJEKTDBS",
        "CHKREORG",
        "CHKFLBILINDEX",
        "action Ich lade AutoCAD Map...",
        "INITGLOBALS",
        "log Start...",
        "log Arbeitsverzeichnis: /p/VUV/ Aktuelles Verzeichnis: /p/VUV",
        "installErrorHandler",
        "startDdeServer",
        "action Ich prüfe Umgebung...",
        "storedGeometry",
        "setApplicationIcon",
        "enableStatusBar Kardune Tessarin Manager",
        "statusItem DATUM 70 14.12.2026",
        "statusItem MAPVERSION 280 CAD-Plattform: ?",
        "statusItem VKVERSION 125 5.1",
        "placeMainWindow Kardune Tessarin Manager",
        "menu 22848",
        "menu 2",
        "menu -1",
        "disable AUTOCADANZEIGEN",
        "clearActiveProject",
        "CHKPROJEKTDB",
        "closeWelcome",
        "showMainWindow",
        "DATEIPROJEKTEXPLORER",
        "runEventLoop",
        "AxitGlobal",
    };
    // Comparing the whole list fixes the set of steps, their order and their arguments, such as
    // captions and status widths.
    EXPECT_EQ(steps.calls, expected);
}

// However far the start has come when the program is asked to quit, the
// next step does not run: the welcome window closes if it is up, the globals
// are released, and the event loop never starts.
TEST(StartSequence, AQuitDuringAnyStepEndsTheRunAfterIt) {
    // A run with no quit supplies the full list of steps, which the loop then cuts at every
    // position.
    RecordingSteps whole;
    StartSequence(whole).run();
    // The regular expression is needed because the showWelcome entry also carries its title and
    // version.
    const qsizetype welcomeShown = whole.calls.indexOf(QRegularExpression("^showWelcome .*"));
    const qsizetype welcomeClosed = whole.calls.indexOf("closeWelcome");
    const qsizetype loop = whole.calls.indexOf("runEventLoop");
    // The welcome window must close before the loop starts, so that the range [welcomeShown,
    // welcomeClosed) marks where it is showing.
    ASSERT_GT(loop, welcomeClosed);
    // Each pass uses a fresh run that quits right after one step. For example, step 7 ("CHKREORG",
    // showing from step 4) expects the first eight calls, then "closeWelcome", then "AxitGlobal".
    for (qsizetype step = 0; step < loop; ++step) {
        if (whole.calls.at(step) == "CHKPROJEKTDB")
            continue; // decides by itself whether the run goes on
        RecordingSteps steps;
        steps.endAfter = whole.calls.at(step);
        EXPECT_EQ(StartSequence(steps).run(), 0) << steps.endAfter.toStdString();
        QStringList expected = whole.calls.mid(0, step + 1);
        // This includes the showWelcome step itself, since the window is already up after it, and
        // excludes closeWelcome, which has already closed it.
        if (step >= welcomeShown && step < welcomeClosed)
            expected << "closeWelcome";
        expected << "AxitGlobal";
        EXPECT_EQ(steps.calls, expected) << steps.endAfter.toStdString();
    }
}

// When checkProjectTable fails, run returns 1. The steps after CHKPROJEKTDB are the report, the
// welcome close and the release, so showMainWindow, the explorer and the event loop never run.
TEST(StartSequence, AFailedProjectTableIsReportedAndEndsTheRunWithoutTheMainWindow) {
    RecordingSteps steps;
    steps.projectTableOk = false;
    EXPECT_EQ(StartSequence(steps).run(), 1);
    const QStringList tail = steps.calls.mid(steps.calls.indexOf("CHKPROJEKTDB"));
    EXPECT_EQ(tail, (QStringList{"CHKPROJEKTDB", "reportProjectTableFailure", "closeWelcome", "AxitGlobal"}));
}

// Width and height are each raised to at least 640 and 480, negative x and y become 0, and larger
// values are kept. For example, {10,20,500,300} becomes {10,20,640,480}.
TEST(StartSequence, MainWindowOpensAtLeast640By480AtNoNegativeOrigin) {
    const struct {
        WindowGeometry stored;
        WindowGeometry placed;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 640, 480}},         // first start: nothing stored
        {{10, 20, 500, 300}, {10, 20, 640, 480}}, // too small
        {{-5, -9, 1024, 768}, {0, 0, 1024, 768}}, // off the screen's corner
        {{100, 50, 1280, 900}, {100, 50, 1280, 900}},
    };
    // Each case starts from fresh steps and makes a full run; only the placed geometry is
    // compared.
    for (const auto& c : cases) {
        RecordingSteps steps;
        steps.stored = c.stored;
        StartSequence(steps).run();
        EXPECT_EQ(steps.placed.x, c.placed.x);
        EXPECT_EQ(steps.placed.y, c.placed.y);
        EXPECT_EQ(steps.placed.width, c.placed.width);
        EXPECT_EQ(steps.placed.height, c.placed.height);
    }
}

// Recent numbers 1 and 3 become ids 2 and 4 (number plus one), with no renumbering to close the
// gap. Captions get "&n " as their accelerator, and a single separator -1 follows the last item.
// Every item is anchored before the AUSIS command.
TEST(StartSequence, RecentProjectsKeepTheirNumbersAndGetOneSeparatorAboveQuit) {
    RecordingSteps steps;
    steps.recent = {{1, "Bebauungsplan Nord"}, {3, "Grünzug Süd"}};
    StartSequence(steps).run();
    ASSERT_EQ(steps.menuItems.size(), 3);
    EXPECT_EQ(steps.menuItems[0].id, 2);
    EXPECT_EQ(steps.menuItems[0].command, "OPENPROJECT1");
    EXPECT_EQ(steps.menuItems[0].caption, "&1 Bebauungsplan Nord");
    EXPECT_EQ(steps.menuItems[0].description, "Projekt Bebauungsplan Nord öffnen");
    EXPECT_EQ(steps.menuItems[1].id, 4);
    EXPECT_EQ(steps.menuItems[1].caption, "&3 Grünzug Süd");
    EXPECT_EQ(steps.menuItems[2].id, -1);
    for (const MenuInsertion& item : steps.menuItems)
        EXPECT_EQ(item.beforeCommand, "AUSIS");
}

// The items the start puts in the menu leave out the middle of a long name,
// as the items do that an opened project puts there later; the status tip
// keeps the whole name.
TEST(StartSequence, ARecentProjectWithALongNameLosesItsMiddleInTheMenu) {
    // The 31-character phrase is repeated nine times (279 characters) and cut at 255, which ends
    // inside the ninth copy at "B-Plan ". Adding 'Z' gives 256 characters ending in "B-Plan Z", so
    // the kept tail is recognisable.
    const QString name = QStringLiteral("B-Plan Nr. 12/3 Große Straße 5 ").repeated(9).left(255) + u'Z';
    RecordingSteps steps;
    steps.recent = {{2, name}};
    StartSequence(steps).run();
    ASSERT_EQ(steps.menuItems.size(), 2);
    const QString caption = steps.menuItems[0].caption;
    EXPECT_TRUE(caption.startsWith(QStringLiteral("&2 B-Plan Nr. 12/3"))) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith(QStringLiteral("B-Plan Z"))) << caption.toStdString();
    // The caption must be under 128 characters, half the 256-character name, so the middle has
    // really been dropped.
    EXPECT_LT(caption.size(), name.size() / 2) << caption.toStdString();
    EXPECT_EQ(steps.menuItems[0].description, QStringLiteral("Projekt %1 öffnen").arg(name));
}

// The empty value, another code and lower-case "dopk67" all add nothing, so the match is
// case-sensitive. With no recent projects no separator is inserted either.
TEST(StartSequence, NoRecentProjectsNoSeparatorAndTheCatalogueItemOnlyForItsVariable) {
    for (const char* value : {"", "VKRX14", "dopk67"}) {
        RecordingSteps steps;
        steps.kardune = value;
        StartSequence(steps).run();
        EXPECT_TRUE(steps.menuItems.isEmpty()) << value;
    }
    RecordingSteps steps;
    steps.kardune = "DOPK67";
    StartSequence(steps).run();
    ASSERT_EQ(steps.menuItems.size(), 1);
    EXPECT_EQ(steps.menuItems[0].command, "EXTRASFESTSETZUNGEN");
    EXPECT_EQ(steps.menuItems[0].caption, "Festsetzungen überarbeiten");
    // Unlike the recent projects, the catalogue item is anchored by menu id rather than by the
    // AUSIS command.
    EXPECT_EQ(steps.menuItems[0].beforeId, 26485);
}
