#pragma once
// The dialog that loads a project: every project of the project table as an
// icon, the description of the one clicked, and OK opens it through the main
// window. While it runs it holds the main window's project-chooser slot
// (NPROJEKTLADEN) and gives it back as it found it.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_dialog_window.h"
#include "projects/project_choice_model.h"
#include "ui_wdlg_projekt_laden.h"

#include <QPointer>

namespace tessarin::base {
class MainWindow;
}

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT WDLGPROJEKTLADEN : public tessarin::fennick::MyDialogWindow,
                                                      protected Ui::WDLGPROJEKTLADEN_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDLGPROJEKTLADEN(QWidget* owner);
    ~WDLGPROJEKTLADEN() override;

    // Runs the dialog; with no project to choose it was ended already and
    // answers 0 at once.
    Q_INVOKABLE int Show(int showState = ShowCentered);
    Q_INVOKABLE virtual void PB_OK();
    Q_INVOKABLE void PB_ABBRUCH();
    // A click on a project (invalid: beside the items) and a double click.
    void LISTVIEWMOUSEBUTTONDOWN(const QModelIndex& item);
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item);
    void EndDialog(int result = 0) override;

    // The project last clicked, "" before the first click.
    QString selectedProject() const { return selectedProject_; }
    QString infoText() const;
    ProjectChoiceModel* projects() const { return projects_; }
    QListView* projectList() const { return LV_PROJEKTE; }

protected:
    tessarin::base::MainWindow* mainWindow() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The project the list's cursor stands on becomes the chosen one.
    void chooseCurrentProject();
    void holdChooserSlot();
    void releaseChooserSlot();

    ProjectChoiceModel* projects_;
    QString selectedProject_;
    QPointer<QWidget> previousChooser_;
    bool holdsSlot_ = false;
    bool ended_ = false;
};

} // namespace tessarin::projects
