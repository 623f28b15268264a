/*
 * Declares ProgramStartSteps, which implements every StartSteps step against the real program. It
 * holds the application, the main window and the welcome window between steps.
 */
#pragma once
// The program's own steps of the start-up: real windows, tables, registry
// and log.
#include "shell/start_steps.h"
#include "shell/tessarin_app_shell_export.h"

#include <QPointer>
#include <memory>

namespace tessarin::shell {

// Forward declarations suffice because the members are a reference, a QPointer and a unique_ptr.
class JOP2000;
class MYSHELLWINDOW;
class WDTAWELCOME;

class TESSARIN_APP_SHELL_EXPORT ProgramStartSteps : public StartSteps {
public:
    explicit ProgramStartSteps(JOP2000& application);
    // The destructor is defaulted in the source file, where WDTAWELCOME is complete, because the
    // unique_ptr deletes it there.
    ~ProgramStartSteps() override;

    void prepareRuntime() override;
    void createMainWindow(const QString& caption) override;
    void publishStatusBar() override;
    QString startVersionText() override;
    void showWelcome(const QString& title, const QString& version, const QString& action) override;
    void setWelcomeAction(const QString& action) override;
    void checkCatalogueUpdate() override;
    void checkReorganisation() override;
    void checkBalanceIndexes() override;
    void initGlobals() override;
    void log(const QString& line) override;
    QString programFolder() override;
    QString currentFolder() override;
    void installErrorHandler() override;
    void startDdeServer() override;
    WindowGeometry storedGeometry() override;
    void setApplicationIcon() override;
    void enableStatusBar(const QString& permanentText) override;
    QString today() override;
    QString mapVersion() override;
    QString programVersion() override;
    void addStatusItem(const QString& name, int width, const QString& text) override;
    void placeMainWindow(const WindowGeometry& geometry, const QString& caption) override;
    QString environment(const QString& name) override;
    QString recentProject(int number) override;
    void insertMenuItem(const MenuInsertion& item) override;
    void disableCommand(const QString& command) override;
    void clearActiveProject() override;
    bool checkProjectTable() override;
    void reportProjectTableFailure() override;
    void closeWelcome() override;
    void showMainWindow() override;
    void openProjectExplorer() override;
    int runEventLoop() override;
    void releaseGlobals() override;
    bool mustEnd() override;

private:
    // Only a reference is kept, so the application must outlive these steps. It is the parent of
    // the main and welcome windows.
    JOP2000& application_;
    // Turns null when the window deletes itself on close.
    QPointer<MYSHELLWINDOW> mainWindow_;
    // Set once the main window exists, so that mustEnd can tell "never made" from "destroyed".
    bool mainWindowMade_ = false;
    // Holds the welcome window only between showWelcome and closeWelcome.
    std::unique_ptr<WDTAWELCOME> welcome_;
};

} // namespace tessarin::shell
