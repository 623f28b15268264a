#pragma once
// A file-list page of the project window: the files of one project folder
// that match a chosen mask, in one of four views, opened with the desktop's
// default program, a new one started through the default application of
// the file type, and deleted after asking. View and mask are remembered per
// page name in the registry. The list is rebuilt when the page is shown and
// when the folder changes on disk.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "ui_tab_projekte_dateien.h"

#include <QFileSystemWatcher>
#include <QIcon>
#include <QList>
#include <QTimer>

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT PM_TAB : public tessarin::fennick::MyDataWindow,
                                            private Ui::TAB_PROJEKTE_DATEIEN {
    Q_OBJECT
    Q_PROPERTY(QString PFAD READ PFAD WRITE setPFAD)
    Q_PROPERTY(QString TYP READ TYP WRITE setTYP)
    Q_PROPERTY(QString NAME READ NAME WRITE setNAME)
    Q_PROPERTY(QString STARTDATEI READ STARTDATEI WRITE setSTARTDATEI)
    Q_PROPERTY(QString SELECTEDITEM READ SELECTEDITEM)
    Q_PROPERTY(QString CB_TYP READ cbTyp WRITE setTYP)
    Q_PROPERTY(QString RBG_ANSICHT READ RBG_ANSICHT WRITE setRBG_ANSICHT)

public:
    // A page of `owner` (the project window); control id 0.
    explicit PM_TAB(QWidget* owner = nullptr, int controlId = 0);

    QString PFAD() const { return pfad_; }
    // Watches the folder from now on.
    void setPFAD(const QString& folder);
    QString TYP() const { return typ_; }
    // Also shows the mask in the file-type choice (none chosen when it is
    // not one of the offered masks).
    void setTYP(const QString& mask);
    QString NAME() const { return name_; }
    void setNAME(const QString& name) { name_ = name; }
    void setICONINDEX(int imageIndex) { iconIndex_ = imageIndex; }
    void setIMAGELIST(const QList<QIcon>& images);
    QString STARTDATEI() const { return startFile_; }
    void setSTARTDATEI(const QString& fileName) { startFile_ = fileName; }
    // The name of the file highlighted now, "" when none is.
    QString SELECTEDITEM() const;
    // The value of the view buttons, "1" to "4".
    QString RBG_ANSICHT() const;
    void setRBG_ANSICHT(const QString& value);

    Q_INVOKABLE void CREATELISTVIEWCOLUMNS();
    Q_INVOKABLE void CREATELISTVIEWITEMS();

    Q_INVOKABLE void PB_BEARBEITEN();
    Q_INVOKABLE void PB_NEU();
    Q_INVOKABLE void PB_LOESCHEN();
    Q_INVOKABLE void VIEWICONS() { showView(1); }
    Q_INVOKABLE void VIEWSMALLICONS() { showView(2); }
    Q_INVOKABLE void VIEWLIST() { showView(3); }
    Q_INVOKABLE void VIEWDETAIL() { showView(4); }
    // Switches the list to the view of RBG_ANSICHT.
    Q_INVOKABLE void MODIFYVIEW();
    // Restores view and mask from the registry.
    Q_INVOKABLE void SHOW();

    void BUTTONCLICK(QObject* control) override;

    // The controls, for the project window and the tests.
    tessarin::fennick::MyListView* List() const { return LV_DATEIEN; }
    QPushButton* OpenButton() const { return Ui::TAB_PROJEKTE_DATEIEN::PB_BEARBEITEN; }
    QPushButton* NewButton() const { return Ui::TAB_PROJEKTE_DATEIEN::PB_NEU; }
    QComboBox* TypeChoice() const { return Ui::TAB_PROJEKTE_DATEIEN::CB_TYP; }
    QRadioButton* ViewButton(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString cbTyp() const { return Ui::TAB_PROJEKTE_DATEIEN::CB_TYP->currentText(); }
    QString folder() const;
    // Chooses the view button of that value (1 to 4) and switches to its view.
    void showView(int choice);
    void fileTypeChosen();
    void selectionChanged();
    void folderChanged();
    void watchFolder();
    void showFailure(const QString& caption, const QString& text);

    QString pfad_;
    QString typ_;
    QString name_;
    QString startFile_;
    int iconIndex_ = -1;
    QFileSystemWatcher watcher_;
    // Changes on disk come in bursts: one rebuild after the last of them.
    QTimer rebuildSoon_;
};

} // namespace tessarin::projects
