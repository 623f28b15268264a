/*
 * Drives a normal run through the StartSteps interface in one fixed order, updating the welcome
 * window's action line before each group of steps, and adds the status items and run-time menu
 * items itself.
 */
#include "shell/start_sequence.h"

#include "shell/main_window_geometry.h"

namespace {

const QString mainCaption = QStringLiteral("Kardune Tessarin Manager");
const QString quitCommand = QStringLiteral("AUSIS");

} // namespace

// Goes through QRect so the main window's clamping rule sets the smallest place and size.
WindowGeometry StartSequence::withMinimums(const WindowGeometry& stored) {
    const QRect clamped =
        tessarin::shell::clampedMainWindowGeometry(QRect(stored.x, stored.y, stored.width, stored.height));
    return {clamped.x(), clamped.y(), clamped.width(), clamped.height()};
}

int StartSequence::run() {
    steps_.prepareRuntime();
    steps_.createMainWindow(mainCaption);
    steps_.publishStatusBar();
    steps_.showWelcome(QStringLiteral("Kardune Tessarin"), steps_.startVersionText(),
                       QStringLiteral("Ich lade Systembibliotheken..."));

    steps_.setWelcomeAction(QStringLiteral("Ich prüfe Datenkonsistenz..."));
    steps_.checkCatalogueUpdate();
    steps_.checkReorganisation();
    steps_.checkBalanceIndexes();

    steps_.setWelcomeAction(QStringLiteral("Ich lade AutoCAD Map..."));
    steps_.initGlobals();
    steps_.log(QStringLiteral("Start..."));
    steps_.log(QStringLiteral("Arbeitsverzeichnis: ") + steps_.programFolder() +
               QStringLiteral(" Aktuelles Verzeichnis: ") + steps_.currentFolder());
    steps_.installErrorHandler();
    steps_.startDdeServer();

    steps_.setWelcomeAction(QStringLiteral("Ich prüfe Umgebung..."));
    const WindowGeometry geometry = withMinimums(steps_.storedGeometry());
    steps_.setApplicationIcon();
    steps_.enableStatusBar(mainCaption);
    addStatusItems();
    steps_.placeMainWindow(geometry, mainCaption);
    insertRunTimeMenuItems();
    steps_.disableCommand(QStringLiteral("AUTOCADANZEIGEN"));
    steps_.clearActiveProject();

    // On failure the main window is never shown: the welcome closes, the globals are released and
    // the run answers 1.
    if (!steps_.checkProjectTable()) {
        steps_.reportProjectTableFailure();
        steps_.closeWelcome();
        steps_.releaseGlobals();
        return 1;
    }
    steps_.closeWelcome();
    steps_.showMainWindow();
    steps_.openProjectExplorer();
    const int exitCode = steps_.runEventLoop();
    steps_.releaseGlobals();
    return exitCode;
}

void StartSequence::addStatusItems() {
    // Fixed widths: 70 for the date, 280 for the CAD platform, 125 for the program version.
    steps_.addStatusItem(QStringLiteral("DATUM"), 70, steps_.today());
    steps_.addStatusItem(QStringLiteral("MAPVERSION"), 280,
                         QStringLiteral("CAD-Plattform: ") + steps_.mapVersion());
    steps_.addStatusItem(QStringLiteral("VKVERSION"), 125, steps_.programVersion());
}

void StartSequence::insertRunTimeMenuItems() {
    // The extra menu item exists only when the environment value "Kardune" reads exactly DOPK67.
    if (steps_.environment(QStringLiteral("Kardune")) == QLatin1String("DOPK67")) {
        steps_.insertMenuItem({22848, QStringLiteral("EXTRASFESTSETZUNGEN"),
                               QStringLiteral("Festsetzungen überarbeiten"), QString(), QString(), 26485});
    }
    bool anyRecent = false;
    // Empty slots are skipped, so ids can have gaps: only slots 1 and 4 filled give ids 2 and 5.
    for (int i = 1; i <= 5; ++i) {
        const QString project = steps_.recentProject(i);
        if (project.isEmpty())
            continue;
        // Menu ids run from 2 to 6; e.g. slot 3 holding "Nord" gives id 4, name OPENPROJECT3,
        // caption "&3 Nord" and hint "Projekt Nord öffnen".
        steps_.insertMenuItem({i + 1, QStringLiteral("OPENPROJECT%1").arg(i),
                               QStringLiteral("&%1 %2").arg(i).arg(project),
                               QStringLiteral("Projekt %1 öffnen").arg(project), quitCommand, 0});
        anyRecent = true;
    }
    // The separator follows only when at least one recent project was listed.
    if (anyRecent)
        steps_.insertMenuItem({-1, QString(), QStringLiteral("---"), QString(), quitCommand, 0});
}
