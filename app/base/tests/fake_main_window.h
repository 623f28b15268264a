#pragma once
// A main window for the tests of the floors above the base: what the
// features and the DDE service see of the program's main window, kept in
// plain members the test sets and reads, with an MDI area to open in and no
// CAD program. Projects open through the installed project window maker, as
// in the program. The shell's own tests use the real one.
#include "base/main_window.h"
#include "base/project_window_seam.h"
#include "base/shell_cad_link.h"
#include "gui/window_placement.h"
#include "harrowin/db_general_db_server.h"
#include "win/upper_name.h"

#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <algorithm>

namespace tessarin::base::testing {

class FakeMainWindow : public QMainWindow, public MainWindow {
public:
    // Deleted records stay hidden while it lives, as they do for the run of
    // the program's main window.
    FakeMainWindow()
        : area_(new QMdiArea(this)), deletedWereHidden_(harrowin::dbGeneralDBServer::DeletedHidden()) {
        setCentralWidget(area_);
        harrowin::dbGeneralDBServer::SetDeletedHidden(true);
    }
    ~FakeMainWindow() override { harrowin::dbGeneralDBServer::SetDeletedHidden(deletedWereHidden_); }

    QWidget* widget() override { return this; }
    QMdiArea* MdiArea() const override { return area_; }
    void showStatusText(const QString& text) override { statusTexts << text; }
    void setMenuCommandEnabled(const QString& command, bool enabled) override {
        disabledCommands.removeAll(command);
        if (!enabled)
            disabledCommands << command;
    }
    ShellCadLink& CadLink() const override { return cadLink_; }

    // A new window for the project, made under its upper-cased name, shown
    // and activated; kept open under its title.
    QWidget* DATEIPROJEKTBEARBEITEN(const QString& name, const QString& tab = QString(),
                                    const QString& file = QString()) override {
        openRequests << QStringList{name, tab, file};
        QWidget* window = makeProjectWindow(this, {win::upperName(name.trimmed()), tab, file});
        if (window != nullptr) {
            openProjects << window->windowTitle();
            window->showNormal();
            if (QMdiSubWindow* frame = gui::mdiFrameOf(window)) {
                area_->setActiveSubWindow(frame);
            }
        }
        return window;
    }
    void REGISTERPROJECT(QWidget* projectWindow) override { projects << projectWindow; }
    void UNREGISTERPROJECT(QWidget* projectWindow) override { projects.removeAll(projectWindow); }
    int REMOVEPROJEKT(const QString& name) override {
        openProjects.removeOne(name);
        return int(openProjects.size());
    }
    bool ISOPENPROJEKT(const QString& name) const override {
        return std::any_of(openProjects.begin(), openProjects.end(),
                           [&name](const QString& open) { return win::sameName(open, name); });
    }
    // The open name and the active project follow the window's new caption.
    void projectWindowRenamed(QWidget* projectWindow, const QString& previousName) override {
        const QString name = projectWindow->windowTitle();
        const qsizetype place = openProjects.indexOf(previousName);
        if (place >= 0)
            openProjects[place] = name;
        if (win::sameName(activeProject, previousName))
            activeProject = name;
        if (activeDocument == win::upperName(previousName))
            activeDocument = win::upperName(name);
    }
    long openProjectRecord(const QString& key) const override { return openRecords.value(key); }

    QString AKTIVESPROJEKT() const override { return activeProject; }
    void setAKTIVESPROJEKT(const QString& name) override { activeProject = name; }
    QString ACTIVEDOCUMENTNAME() const override { return activeDocument; }
    // Kept upper-cased, as the program's main window keeps it.
    void setACTIVEDOCUMENTNAME(const QString& name) override { activeDocument = win::upperName(name); }
    bool PROJEKTCHANGED() const override { return projectTableChanged; }
    void setPROJEKTCHANGED(bool changed) override { projectTableChanged = changed; }
    qulonglong NPROJEKTLADEN() const override { return chooserHandle; }
    void setNPROJEKTLADEN(qulonglong handle) override { chooserHandle = handle; }
    // A handle names a window only while that window lives.
    QWidget* projectChooser() const override {
        return chooserHandle == 0 ? nullptr : windowOfHandle(chooserHandle);
    }
    QStringList statusTexts;
    QStringList disabledCommands;
    QList<QStringList> openRequests; // name, tab, file
    QList<QWidget*> projects;        // registered
    QStringList openProjects;        // by name, as opened
    QMap<QString, long> openRecords; // project key -> record of its open window
    QString activeProject;
    QString activeDocument;
    bool projectTableChanged = false;
    qulonglong chooserHandle = 0;

private:
    QMdiArea* area_;
    mutable CadLinkNotBuiltYet cadLink_;
    bool deletedWereHidden_;
};

} // namespace tessarin::base::testing
