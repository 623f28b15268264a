#pragma once
// The new-project wizard: eight pages for the name, the six folders and a
// description. "Fertig" creates the project (folders, record, "PROJEKT.INI"),
// tells the main window that the project list changed and opens the new
// project; "Abbrechen" writes nothing.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_dialog_window.h"
#include "projects/new_project_draft.h"
#include "ui_wdta_projekt_neu.h"

namespace tessarin::base {
class MainWindow;
}

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT WDTAPROJEKTNEU : public tessarin::fennick::MyDialogWindow,
                                                    protected Ui::WDTAPROJEKTNEU_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAPROJEKTNEU(QWidget* owner);

    Q_INVOKABLE void PB_WEITER();
    Q_INVOKABLE void PB_BACK();
    Q_INVOKABLE void PB_SUCHEN();
    Q_INVOKABLE void PB_FERTIG();
    Q_INVOKABLE void PB_ABBRUCH();
    // The group box caption and the help text of the current page.
    void REFRESHINFOTEXT();
    // Which buttons the current page shows and enables.
    void BUTTONSHOW();

    int page() const { return page_; }
    const NewProjectDraft& draft() const { return draft_; }

private:
    tessarin::base::MainWindow* mainWindow() const;
    void showDescriptionPage(bool shown);
    void enableNext();
    // The edit line of the current page: its limit and its value.
    void showEntryOfPage();
    // The project's name, large in the column beside the pages.
    void showName(const QString& name);
    QString startDrive() const;

    int page_ = NewProjectDraft::FirstPage;
    NewProjectDraft draft_;
};

} // namespace tessarin::projects
