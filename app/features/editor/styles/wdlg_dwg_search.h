#pragma once
// WDLGDWGSEARCH: a modal dialog over the folders of the CAD program's
// support path: the user marks a folder, sees its drawings, marks one with
// its preview and confirms. FILENAME answers the drawing's name without
// ".DWG", letter case as listed.
#include "controls/dwgctrl.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_dialog_window.h"
#include "ui_wdlg_dwg_search.h"

#include <QStringListModel>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDLGDWGSEARCH : public fennick::MyDialogWindow,
                                                   private Ui::WDLGDWGSEARCH_PX {
    Q_OBJECT
public:
    // The support path is asked from the CAD program; when it cannot be, both
    // lists stay empty and "OK" is disabled.
    explicit WDLGDWGSEARCH(QWidget* owner,
                           const QString& caption = QStringLiteral("AutoCAD-Zeichnungen im Supportpfad"));

    QString FILENAME() const { return fileName_; }

    // The drawing names of a folder, in the listing's order.
    QStringList FILLDWG(const QString& folder) const;
    // Shows the drawing of that path; an empty preview when there is none.
    void SHOWPREVIEW(const QString& path);
    // A new line marked in LSTSUPPORT or LSTDWG; a double click in LSTDWG.
    void LISTBOXSELECT(const QListView* list);
    void LISTBOXCLICK(const QListView* list);
    Q_INVOKABLE void PBOK();
    Q_INVOKABLE void PBABBRUCH();
    // Escape and the window's close box cancel, as "Abbrechen" does.
    void reject() override { PBABBRUCH(); }

    QListView* folderList() const { return LSTSUPPORT; }
    QListView* drawingList() const { return LSTDWG; }
    const controls::DWGCTRL& preview() const { return preview_; }

private:
    void showDrawings(const QString& folder);
    QString markedFolder() const;
    QString markedDrawing() const;

    QString fileName_;
    QStringListModel* folders_;
    QStringListModel* drawings_;
    controls::DWGCTRL preview_;
};

} // namespace tessarin::editor
