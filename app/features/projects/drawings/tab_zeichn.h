#pragma once
// The drawings page of the project window: the drawings of the project's
// drawings folder in one of four views, the preview of the drawing clicked,
// its change list from "ZEICHN.DBF" with a note per editing date and one
// general note, and the commands that open, create, delete, attach and
// balance drawings in the CAD program. The list and the change lists are
// brought up to date when the page is shown or activated and when the
// folder changes on disk.
#include "controls/dwgctrl.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "projects/drawings/db_zeichn.h"
#include "ui_tab_zeichnungen.h"

#include <QFileSystemWatcher>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace tessarin::drawings {

class WDLGACADSTART;

class TESSARIN_APP_FEATURES_EXPORT TAB_ZEICHN : public tessarin::fennick::MyDataWindow,
                                                private Ui::TAB_ZEICHNUNGEN {
    Q_OBJECT
    Q_PROPERTY(QString PFAD READ PFAD WRITE setPFAD)
    Q_PROPERTY(QString TYP READ TYP WRITE setTYP)
    Q_PROPERTY(QString STARTDATEI READ STARTDATEI WRITE setSTARTDATEI)
    Q_PROPERTY(QString RBG_ANSICHT READ RBG_ANSICHT WRITE setRBG_ANSICHT)
    Q_PROPERTY(QString RBGDETAIL READ RBGDETAIL WRITE setRBGDETAIL)

public:
    // A page of `owner`, the project window, whose current project record
    // gives the project number and folders.
    explicit TAB_ZEICHN(QWidget* owner = nullptr, int controlId = 0);
    ~TAB_ZEICHN() override;

    QString PFAD() const { return pfad_; }
    // Watches the folder from now on.
    void setPFAD(const QString& folder);
    QString TYP() const { return typ_; }
    // Also shows the mask in the file-type choice.
    void setTYP(const QString& mask);
    void setICONINDEX(int imageIndex) { iconIndex_ = imageIndex; }
    void setIMAGELIST(const QList<QIcon>& images);
    QString STARTDATEI() const { return startFile_; }
    void setSTARTDATEI(const QString& fileName) { startFile_ = fileName; }
    // The value of the view buttons, "1" to "4".
    QString RBG_ANSICHT() const;
    void setRBG_ANSICHT(const QString& value);
    // The note mode as the note buttons show it: "1", "2", or "0" for neither.
    QString RBGDETAIL() const;
    void setRBGDETAIL(const QString& value);

    Q_INVOKABLE void SETPATHS();
    Q_INVOKABLE void CREATELISTVIEWCOLUMNS();
    Q_INVOKABLE void CREATELISTVIEWITEMS();
    // View and file type from the registry.
    Q_INVOKABLE void SHOW();
    Q_INVOKABLE void VIEWICONS() { showView(1); }
    Q_INVOKABLE void VIEWSMALLICONS() { showView(2); }
    Q_INVOKABLE void VIEWLIST() { showView(3); }
    Q_INVOKABLE void VIEWDETAIL() { showView(4); }
    Q_INVOKABLE void MODIFYVIEW();
    Q_INVOKABLE void SHOWVORANSICHT();
    Q_INVOKABLE void REFRESHDWGINFO();
    Q_INVOKABLE void REFRESHLVDATUM();
    // Lists the folder, then brings the change lists up to date.
    Q_INVOKABLE void REFRESH();

    Q_INVOKABLE void PB_BEARBEITEN();
    Q_INVOKABLE void PB_NEU();
    Q_INVOKABLE void PB_LOESCHEN();
    Q_INVOKABLE void PBFLAECHE();
    Q_INVOKABLE void PBZUORDNEN();
    // Loads the raster add-on the settings name; false when the CAD program
    // did not take it.
    bool LOADRASTER();

    // A click into the file list: on the item of that row, or on empty
    // space (-1).
    void LISTVIEWMOUSEBUTTONDOWN(int row);
    // A click into the date list on the item of that row.
    void DATELISTCLICK(int row);
    // The file type chosen in the combo box.
    void LISTBOXSELECT();
    void BUTTONCLICK(QObject* control) override;
    // The note field lost the focus: its note is stored.
    void EDITFOCUSCHANGE();
    // Whether the note field holds a text not yet stored (typed, or refused
    // and kept to be corrected).
    bool HasUnsavedNote() const;
    // Stores the note; false, after the box that says why, when it is kept.
    bool SaveNote();
    // The note field shows the stored note again.
    void DropNote();
    void DESTROY() override;

    // The state and controls, for the project window and the tests.
    QString selectedName() const { return selectedName_; }
    int noteMode() const { return noteMode_; }
    bool previewOn() const { return previewOn_; }
    long overviewRecord() const { return overviewRecord_; }
    dbZeichn* drawings() const { return drawings_.get(); }
    tessarin::fennick::MyListView* List() const { return LV_DATEIEN; }
    tessarin::fennick::MyListView* DateList() const { return LVDATUM; }
    tessarin::controls::DwgPreviewControl* Preview() const { return OCXPREVIEW; }
    QPlainTextEdit* Note() const { return ZINFO; }
    QLabel* NameLabel() const { return FTNAME; }
    QPushButton* Button(const QString& name) const;
    QAbstractButton* Choice(const QString& name) const;
    QComboBox* TypeChoice() const { return Ui::TAB_ZEICHNUNGEN::CB_TYP; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString field(const QString& name) const;
    long projectNumber() const;
    // The project's drawings folder with a trailing separator.
    QString drawingsFolder() const;
    QString listFolder() const;
    void showView(int choice);
    void setNoFilter();
    // Nothing is selected any more: no name, preview or change list, and
    // the commands on the selected drawing are off.
    void forgetSelection();
    void goToOverview();
    void watchFolder();
    void folderChanged();
    void enableForType(bool touchAttach);
    void showOpenFailure(const QString& description);
    // Opens or creates the drawing the new-drawing dialog named.
    void createDrawing(const QString& folder, const QString& name, const QString& file,
                       const WDLGACADSTART& dialog);
    void watchClicks(QAbstractItemView* view, tessarin::fennick::MyListView* list);
    // Chooses the drawing of `row` (-1: none); false when the user kept a
    // note not yet stored instead.
    bool chooseDrawing(int row);
    // Whether the note's record may be left: a note not yet stored is
    // saved, dropped or kept, as the user answers.
    bool mayLeaveNote();

    QPointer<QWidget> owner_;
    std::unique_ptr<dbZeichn> drawings_;
    tessarin::controls::DWGCTRL preview_;
    QString pfad_;
    QString typ_;
    QString startFile_;
    QString attributeFolder_;
    int iconIndex_ = 0;
    bool hasSelectedItem_ = false;
    QString selectedItem_; // the NAME text of the item last clicked
    QString selectedName_;
    bool previewOn_ = false;
    int noteMode_ = 0;
    long overviewRecord_ = 0;
    bool refreshing_ = false;
    QFileSystemWatcher watcher_;
    // Changes on disk come in bursts: one refresh after the last of them.
    QTimer refreshSoon_;
};

} // namespace tessarin::drawings
