#pragma once
// The designation editor: the current object profile's catalogue as a tree
// of chapters, groups and designations beside the current record's code,
// name and eleven tab pages, with the record commands below. Only the page
// on top is bound to the catalogue server; every move asks first whether the
// record's changes are to be saved. A one-second timer keeps the save button
// and the tab images current.
#include "catalogue/db_obj_verw.h"
#include "editor/designation_tree.h"
#include "editor/editor_context.h"
#include "editor/editor_state.h"
#include "editor/editor_tab_pages.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "ui_wdta_obj_verw.h"

#include <QBasicTimer>
#include <QPointer>
#include <QVariantList>

namespace tessarin::base {
class CatalogueService;
}

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERW : public fennick::MyDataWindow,
                                                 public EditorContext,
                                                 private Ui::WDTAOBJVERW_PX {
    Q_OBJECT

public:
    // Builds the window over the current profile's catalogue and fills it;
    // `owner` is the main window (its status bar, progress bar and DDE server).
    Q_INVOKABLE explicit WDTAOBJVERW(QWidget* owner = nullptr);
    ~WDTAOBJVERW() override;

    // Why the window could not open (its catalogue cannot be opened); empty
    // when it opened. A window that did not open is only to be destroyed.
    QString openingError() const { return openingError_; }
    tessarin::catalogue::dbObjVerw* SERVER() const { return server_; }
    tessarin::editor::EditorState* STATE() const { return state_; }
    QStringList SUPPORTPATH() const { return supportPath_; }
    QStringList LINETYPES() const { return lineTypes_; }
    bool BUSY() const { return busy_; }
    // What the pages see of the editor.
    harrowin::dbGeneralDBServer* catalogueServer() const override { return server_; }
    tessarin::editor::EditorState* editorState() const override { return state_; }
    QStringList lineTypes() const override { return lineTypes_; }
    QStringList supportPath() const override { return supportPath_; }
    bool isBuilding() const override { return busy_; }
    bool Changed() const { return changed_; }
    QTreeView* Tree() const { return TVFESTSETZ; }
    tessarin::editor::DesignationTree* TreeItems() const { return tree_; }
    tessarin::editor::EditorTabPages* Pages() const { return pages_; }
    // The buttons whose names are also the names of their commands.
    QPushButton* saveButton() const { return Ui::WDTAOBJVERW_PX::PBSAVE; }
    QPushButton* drawButton() const { return Ui::WDTAOBJVERW_PX::PBDRAW; }
    QLineEdit* nameEdit() const { return TYPUS; }
    QLineEdit* codeEdit() const { return CODE_NR; }
    tessarin::fennick::MYTABCONTROL* tabControl() const { return TABOBJVERW; }

    // Rebuilds the tree from the server; no user input runs meanwhile.
    Q_INVOKABLE void INITDATA();
    // The record of that code (a tree item's name) becomes current and its
    // item selected.
    void selectCode(const QString& code);

    // The record commands.
    // Asks whether the current record's changes are to be saved before it is
    // left; false keeps the user on the record with the changes on screen.
    bool SaveRecordQuestion();
    Q_INVOKABLE void PBSAVE();
    Q_INVOKABLE void PBNEU();
    Q_INVOKABLE void PBCOPY();
    Q_INVOKABLE void PBLOESCHEN();
    Q_INVOKABLE void PBDRAW();
    // Navigation.
    Q_INVOKABLE void PBVOR();
    Q_INVOKABLE void PBZURUECK();
    Q_INVOKABLE void PBSUCHEN();
    Q_INVOKABLE void PBSUCHENAME();
    Q_INVOKABLE void PBABBRUCH();

    // The save button and the tab images follow the record's changes.
    Q_INVOKABLE void CHKPBSAVE();
    // A bound control of the editor or of its page on top holds a typed
    // value not yet written to the record.
    bool editsPending() const;
    // Asks whether the changes are to be saved; Cancel keeps the editor open
    // on the record with the changes on screen.
    Q_INVOKABLE bool QUERYCLOSE() override;

    bool NOTIFY(int kind, const QVariant& description = QVariant()) override;
    void EDITCHANGE(QObject* control) override;
    void DESTROY() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void buildPages();
    void readCadSettings();
    void showProfileInCaption();
    void treeSelectionChanged(const QModelIndex& current, const QModelIndex& previous);
    // The designation of that code was deleted at another workstation since
    // the tree was built: says so, builds the tree anew and goes to the first
    // designation.
    void leaveDesignationDeletedElsewhere(const QString& code);
    // Builds the tree anew and shows the first designation.
    void reloadAtFirstDesignation();
    // The item of the record kept becomes current and the only one selected.
    void reselectInTree(const QModelIndex& item);
    void skipAndSelect(long step);
    void searchBy(const QStringList& columns);
    void selectCurrentRecordInTree();
    // Writes what the controls hold into the record buffer; false when a
    // value was refused: it stays in its control, pending, and the user was
    // told (unless `Untold`).
    bool flushControls(binding::FieldBinding::Refusal refusal = binding::FieldBinding::Refusal::Told);
    // Forgets what the controls hold that the record buffer does not.
    void dropControlEdits();
    // The editor and its page on top, where they are bound.
    QList<const fennick::MyDataWindow*> boundWindows() const;
    // Saves the record under its lock with USERMOD set; false (after the
    // warning) when the lock or the write was refused (a record deleted or
    // handed out again elsewhere): the changes stay in the buffer.
    bool saveUnderLock();
    bool codeIsTaken(const QString& code);
    void createRecord(const QString& code);
    void showTopologyPage();
    // The program's catalogue service, through the owner; null without one.
    tessarin::base::CatalogueService* catalogueService() const;
    void setProgress(int percent);
    void showProgress(bool visible);
    QString currentCode() const;

    QPointer<QWidget> owner_;
    tessarin::catalogue::dbObjVerw* server_ = nullptr;
    tessarin::editor::EditorState* state_ = nullptr;
    tessarin::editor::DesignationTree* tree_ = nullptr;
    tessarin::editor::EditorTabPages* pages_ = nullptr;
    QStringList supportPath_;
    QStringList lineTypes_;
    QVariantList copyBuffer_;
    QString openingError_;
    QBasicTimer timer_;
    bool changed_ = false;
    bool rebuildTree_ = false;
    bool busy_ = false;
    bool rebuilding_ = false;
    bool reselecting_ = false;
    bool destroyed_ = false;
};

} // namespace tessarin::editor
