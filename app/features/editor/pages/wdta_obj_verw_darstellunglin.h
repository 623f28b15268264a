#pragma once
// The linear representation page of the designation editor: how a line is
// drawn, one choice for both versions, kept in MODE: a plain line ("MARKI"),
// a double polyline ("MARKI2") with its offset, width and side, or a
// polyline with a start and an end block ("MARKI3") chosen from the drawings
// of the CAD program's support folders. The editor's LINIENTYP follows the
// choice; a preview picture shows it.
#include "editor/editor_page.h"
#include "editor/pages/radio_button_group.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_darstellunglin.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWDARSTELLUNGLIN : public tessarin::editor::EditorPage,
                                                               private Ui::WDTAOBJVERWDARSTELLUNGLIN_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWDARSTELLUNGLIN(QWidget* owner = nullptr);

    void BUTTONCLICK(QObject* control) override;
    void EDITCHANGE(QObject* control) override;
    void CHKCONTROLS() override;
    // Enables the controls of line kind `kind` (0 line, 1 double polyline,
    // 2 polyline with blocks) and disables those of the others.
    void TOGGLECONTROL(int kind);
    // Shows the preview of `mode` (compared exactly); a double polyline
    // shows its right-hand picture for side 1, the left-hand one otherwise.
    void SHOWBMP(const QString& mode, const QVariant& side = QVariant());

    // The block choices: start and end block, and the two of the colour
    // part, which is never shown.
    Q_INVOKABLE void PBSWABLOCK();
    Q_INVOKABLE void PBSWEBLOCK();
    Q_INVOKABLE void PBFABLOCK();
    Q_INVOKABLE void PBFEBLOCK();
    // The start block becomes the end block too.
    Q_INVOKABLE void PBNEHMEABLOCK();

    // The position of a mode in "MARKI", "MARKI2", "MARKI3"; 0 for another.
    static int modePosition(const QString& mode);

    QString mode() const { return mode_; }
    QVariant modeValue() const { return lineMode_.value(); }
    QVariant sideValue() const { return side_.value(); }
    QAbstractButton* modeButton(const QString& mode) const { return lineMode_.buttonOf(mode); }
    QAbstractButton* sideButton(int side) const { return side_.buttonOf(side); }
    QLineEdit* startBlockEdit() const { return SLESWABLOCK; }
    QLineEdit* endBlockEdit() const { return SYMB2; }
    // The picture class the preview shows; "" for none.
    QString pictureShown() const { return picture_; }

protected:
    void readUnboundValues() override;

private:
    // The controls that the enable rule switches as one, in its order.
    QList<QWidget*> lineControls() const;
    // Asks the block chooser over the support folders; "" when cancelled.
    QString chooseBlock();

    tessarin::editor::RadioButtonGroup lineMode_;
    tessarin::editor::RadioButtonGroup side_;
    QString mode_;
    QString picture_;
};

} // namespace tessarin::editor
