/*
 * Runs a normal run's start-up through the StartSteps operations in one fixed order and keeps only
 * one piece of state of its own: whether the welcome window is up. The steps go in batches through
 * runUntilEnded, which asks mustEnd after each step. A run that must end stops there and goes to
 * endBeforeTheLoop. The project-table check sits between the two batches and is the only step that
 * can fail the run with code 1. The event loop runs only when both batches finish, and the globals
 * are released on every way out.
 */
#include "shell/start_sequence.h"

#include "base/menu_entry_name.h"
#include "shell/main_window_geometry.h"

#include <functional>

namespace tessarin::shell {

namespace {

// The same caption is given to createMainWindow, enableStatusBar and placeMainWindow.
const QString mainCaption = QStringLiteral("Kardune Tessarin Manager");
// The recent-project items and their separator are each inserted before the item of this command.
// Each new item lands right before it, so the items keep the order they were inserted in and the
// quit item stays last.
const QString quitCommand = QStringLiteral("AUSIS");

} // namespace

// Goes through a QRect so that clampedMainWindowGeometry decides the result. The stored fields
// pass in unchanged, and the clamped rectangle's fields come back in the same order.
WindowGeometry StartSequence::withMinimums(const WindowGeometry& stored) {
    const QRect clamped = clampedMainWindowGeometry(QRect(stored.x, stored.y, stored.width, stored.height));
    return {clamped.x(), clamped.y(), clamped.width(), clamped.height()};
}

// mustEnd is asked after every step, not before, so the step during which a quit was asked still
// finishes, and none after it runs.
bool StartSequence::runUntilEnded(std::initializer_list<std::function<void()>> steps) {
    for (const std::function<void()>& step : steps) {
        step();
        if (steps_.mustEnd())
            return false;
    }
    return true;
}

// welcomeUp_ decides whether the welcome window is closed. A run can end before showWelcome ran,
// or after the second batch already closed the window. The run answers 0 in either case.
int StartSequence::endBeforeTheLoop() {
    if (welcomeUp_)
        steps_.closeWelcome();
    steps_.releaseGlobals();
    return 0;
}

int StartSequence::run() {
    QString version;
    WindowGeometry geometry;
    // version and geometry are captured by reference because one step fills them and a later step
    // reads them. startVersionText must therefore run before showWelcome, and withMinimums before
    // placeMainWindow.
    const bool prepared = runUntilEnded({
        [this] { steps_.prepareRuntime(); },
        [this] { steps_.createMainWindow(mainCaption); },
        [this] { steps_.publishStatusBar(); },
        [this, &version] { version = steps_.startVersionText(); },
        [this, &version] {
            steps_.showWelcome(QStringLiteral("Kardune Tessarin"), version,
                               QStringLiteral("Ich lade Systembibliotheken..."));
            // Set only after showWelcome returned, so an end inside that step does not close a
            // window that was never shown.
            welcomeUp_ = true;
        },
        [this] { steps_.setWelcomeAction(QStringLiteral("Ich prüfe Datenkonsistenz...")); },
        [this] { steps_.checkCatalogueUpdate(); },
        [this] { steps_.checkReorganisation(); },
        [this] { steps_.checkBalanceIndexes(); },
        [this] { steps_.setWelcomeAction(QStringLiteral("Ich lade AutoCAD Map...")); },
        [this] { steps_.initGlobals(); },
        [this] { steps_.log(QStringLiteral("Start...")); },
        [this] {
            steps_.log(QStringLiteral("Arbeitsverzeichnis: ") + steps_.programFolder() +
                       QStringLiteral(" Aktuelles Verzeichnis: ") + steps_.currentFolder());
        },
        [this] { steps_.installErrorHandler(); },
        [this] { steps_.startDdeServer(); },
        [this] { steps_.setWelcomeAction(QStringLiteral("Ich prüfe Umgebung...")); },
        [this, &geometry] { geometry = withMinimums(steps_.storedGeometry()); },
        [this] { steps_.setApplicationIcon(); },
        [this] { steps_.enableStatusBar(mainCaption); },
        [this] { steps_.addStatusItem(QStringLiteral("DATUM"), 70, steps_.today()); },
        // The CAD program is asked for its version.
        [this] {
            steps_.addStatusItem(QStringLiteral("MAPVERSION"), 280,
                                 QStringLiteral("CAD-Plattform: ") + steps_.mapVersion());
        },
        [this] { steps_.addStatusItem(QStringLiteral("VKVERSION"), 125, steps_.programVersion()); },
        [this, &geometry] { steps_.placeMainWindow(geometry, mainCaption); },
        [this] { insertRunTimeMenuItems(); },
        [this] { steps_.disableCommand(QStringLiteral("AUTOCADANZEIGEN")); },
        [this] { steps_.clearActiveProject(); },
    });
    if (!prepared)
        return endBeforeTheLoop();

    // This check only runs when every step of the first batch ran, so the welcome window is up and
    // closeWelcome is called without checking welcomeUp_.
    if (!steps_.checkProjectTable()) {
        steps_.reportProjectTableFailure();
        steps_.closeWelcome();
        steps_.releaseGlobals();
        return 1;
    }
    const bool shown = runUntilEnded({
        [this] {
            steps_.closeWelcome();
            // Cleared so that an end during showMainWindow or openProjectExplorer does not close
            // the welcome window a second time.
            welcomeUp_ = false;
        },
        [this] { steps_.showMainWindow(); },
        [this] { steps_.openProjectExplorer(); },
    });
    if (!shown)
        return endBeforeTheLoop();
    const int exitCode = steps_.runEventLoop();
    steps_.releaseGlobals();
    return exitCode;
}

void StartSequence::insertRunTimeMenuItems() {
    // The extra menu item is added only for that exact environment value. Its ids are used as they
    // stand.
    if (steps_.environment(QStringLiteral("Kardune")) == QLatin1String("DOPK67")) {
        steps_.insertMenuItem({22848, QStringLiteral("EXTRASFESTSETZUNGEN"),
                               QStringLiteral("Festsetzungen überarbeiten"), QString(), QString(), 26485});
    }
    bool anyRecent = false;
    for (int i = 1; i <= 5; ++i) {
        const QString project = steps_.recentProject(i);
        if (project.isEmpty())
            continue;
        // Slot i gets id i+1 and command OPENPROJECTi. For example, a project in slot 3 gets id 4,
        // command OPENPROJECT3 and a caption starting "&3 ". An empty slot is skipped, but the
        // numbering keeps its gap.
        steps_.insertMenuItem({i + 1, QStringLiteral("OPENPROJECT%1").arg(i),
                               QStringLiteral("&%1 %2").arg(i).arg(tessarin::base::menuEntryName(project)),
                               QStringLiteral("Projekt %1 öffnen").arg(project), quitCommand, 0});
        anyRecent = true;
    }
    // The separator is added only when at least one project item was inserted. It goes before the
    // quit item, so it ends up between the projects and quit.
    if (anyRecent)
        steps_.insertMenuItem({-1, QString(), QStringLiteral("---"), QString(), quitCommand, 0});
}

} // namespace tessarin::shell
