#pragma once
// A main window for the tests of the floors above the base: what the
// features and the DDE service see of the program's main window, kept in
// plain members the test sets and reads, with an MDI area to open in and no
// CAD program. The shell's own tests use the real one.
#include "base/main_window.h"
#include "base/shell_cad_link.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>

namespace tessarin::base::testing {

class FakeMainWindow : public QMainWindow, public MainWindow {
public:
    FakeMainWindow() : area_(new QMdiArea(this)) { setCentralWidget(area_); }

    QWidget* widget() override { return this; }
    QMdiArea* MdiArea() const override { return area_; }
    void showStatusText(const QString& text) override { statusTexts << text; }
    void setMenuCommandEnabled(const QString& command, bool enabled) override {
        disabledCommands.removeAll(command);
        if (!enabled)
            disabledCommands << command;
    }
    ShellCadLink& CadLink() const override { return cadLink_; }

    QWidget* DATEIPROJEKTBEARBEITEN(const QString& name, const QString& tab, const QString& file) override {
        openRequests << QStringList{name, tab, file};
        return nullptr;
    }
    void REGISTERPROJECT(QWidget* projectWindow) override { projects << projectWindow; }
    void UNREGISTERPROJECT(QWidget* projectWindow) override { projects.removeAll(projectWindow); }
    int REMOVEPROJEKT(const QString&) override { return int(projects.size()); }
    bool ISOPENPROJEKT(const QString& name) const override { return openProjects.contains(name); }

    QString AKTIVESPROJEKT() const override { return activeProject; }
    void setAKTIVESPROJEKT(const QString& name) override { activeProject = name; }
    QString ACTIVEDOCUMENTNAME() const override { return activeDocument; }
    void setACTIVEDOCUMENTNAME(const QString& name) override { activeDocument = name; }
    bool PROJEKTCHANGED() const override { return projectTableChanged; }
    void setPROJEKTCHANGED(bool changed) override { projectTableChanged = changed; }
    qulonglong NPROJEKTLADEN() const override { return chooserHandle; }
    void setNPROJEKTLADEN(qulonglong handle) override { chooserHandle = handle; }
    QWidget* projectChooser() const override { return nullptr; }

    QStringList statusTexts;
    QStringList disabledCommands;
    QList<QStringList> openRequests; // name, tab, file
    QList<QWidget*> projects;
    QStringList openProjects;
    QString activeProject;
    QString activeDocument;
    bool projectTableChanged = false;
    qulonglong chooserHandle = 0;

private:
    QMdiArea* area_;
    mutable CadLinkNotBuiltYet cadLink_;
};

} // namespace tessarin::base::testing
