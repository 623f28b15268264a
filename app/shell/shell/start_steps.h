#pragma once
// What the start-up of a normal run does, one operation per step, so that
// the order of the steps lives in one place (StartSequence) and a test can
// record it. ProgramStartSteps is the program's own implementation.
#include <QString>

namespace tessarin::shell {

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct MenuInsertion {
    int id = 0;      // -1 for a separator
    QString command; // empty for a separator
    QString caption; // "---" for a separator
    QString description;
    QString beforeCommand; // the command of the item it goes before
    int beforeId = 0;      // or the id of that item, when no command names it
};

class StartSteps {
public:
    virtual ~StartSteps() = default;

    virtual void prepareRuntime() = 0;
    virtual void createMainWindow(const QString& caption) = 0;
    virtual void publishStatusBar() = 0;
    virtual QString startVersionText() = 0;
    virtual void showWelcome(const QString& title, const QString& version, const QString& action) = 0;
    virtual void setWelcomeAction(const QString& action) = 0;
    virtual void checkCatalogueUpdate() = 0;
    virtual void checkReorganisation() = 0;
    virtual void checkBalanceIndexes() = 0;
    virtual void initGlobals() = 0;
    virtual void log(const QString& line) = 0;
    virtual QString programFolder() = 0;
    virtual QString currentFolder() = 0;
    virtual void installErrorHandler() = 0;
    virtual void startDdeServer() = 0;
    // The stored place; a missing value counts as 0.
    virtual WindowGeometry storedGeometry() = 0;
    virtual void setApplicationIcon() = 0;
    virtual void enableStatusBar(const QString& permanentText) = 0;
    virtual QString today() = 0;
    virtual QString mapVersion() = 0;
    virtual QString programVersion() = 0;
    virtual void addStatusItem(const QString& name, int width, const QString& text) = 0;
    virtual void placeMainWindow(const WindowGeometry& geometry, const QString& caption) = 0;
    virtual QString environment(const QString& name) = 0;
    virtual QString recentProject(int number) = 0;
    virtual void insertMenuItem(const MenuInsertion& item) = 0;
    virtual void disableCommand(const QString& command) = 0;
    virtual void clearActiveProject() = 0;
    virtual bool checkProjectTable() = 0;
    // The project table cannot be made: tell the user, end the run orderly.
    virtual void reportProjectTableFailure() = 0;
    virtual void closeWelcome() = 0;
    virtual void showMainWindow() = 0;
    virtual void openProjectExplorer() = 0;
    // Answers the exit code the loop ended with.
    virtual int runEventLoop() = 0;
    virtual void releaseGlobals() = 0;
    // The run must end before its event loop: the program was asked to quit,
    // or its main window is gone.
    virtual bool mustEnd() = 0;
};

} // namespace tessarin::shell
