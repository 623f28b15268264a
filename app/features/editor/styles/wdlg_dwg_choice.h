#pragma once
// WDLGDWGCHOICE: the modal dialog in which the user picks the drawing of a
// block from a list of folders. The drawings are listed by name on the left
// and shown nine at a time as previews on the right, paged by a scroll bar;
// a click on a name or a preview chooses, "OK" confirms. DWG answers the
// block name (upper case, no folder, no ".DWG").
#include "controls/dwgctrl.h"
#include "editor/styles/dwg_entries.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_dialog_window.h"
#include "ui_wdlg_dwg_choice.h"

#include <array>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDLGDWGCHOICE : public fennick::MyDialogWindow,
                                                   private Ui::WDLGDWGCHOICE_PX {
    Q_OBJECT
public:
    static constexpr int PreviewCount = 9;

    // Lists the drawings of `folders` and shows the first page, the first
    // drawing chosen.
    WDLGDWGCHOICE(QWidget* owner, const QStringList& folders);

    // The chosen block name; "" when nothing is chosen or after "Abbrechen".
    QString DWG() const;

    Q_INVOKABLE void PBOK();
    Q_INVOKABLE void PBABBRUCH();
    // Escape and the window's close box cancel, as "Abbrechen" does.
    void reject() override { PBABBRUCH(); }
    // A click on a list item (row) or on preview 1 to 9.
    void LISTVIEWMOUSEBUTTONDOWN(int row);
    void OCXDWGCLICK(int position);
    // The first entry the grid shows, 1-based.
    void setScrollPosition(int position);
    int scrollPosition() const { return VSCDWG->value(); }

    const QList<tessarin::editor::DwgEntry>& entries() const { return entries_; }
    // What the chosen drawing is: a bare file name after a list click, the
    // shown path after a preview click, "" for nothing.
    const QString& choice() const { return choice_; }
    // The preview at position 1 to 9, and whether its frame is shown.
    const controls::DWGCTRL& preview(int position) const { return previews_.at(position - 1); }
    bool frameShown(int position) const;
    fennick::MyListView* list() const { return LVDWG; }

private:
    void buildListViewColumns();
    void buildListViewItems();
    // Fills the grid from the scroll position; frames and choice stay.
    void showPreview();
    void showFrameOnly(int position);
    // The list selects the first item named like the choice's file.
    void selectInListView();
    QFrame* frame(int position) const;

    QList<tessarin::editor::DwgEntry> entries_;
    QString choice_;
    std::array<controls::DWGCTRL, PreviewCount> previews_;
};

} // namespace tessarin::editor
