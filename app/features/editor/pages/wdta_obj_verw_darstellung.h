#pragma once
// The area representation page of the designation editor: how an area is
// drawn in its black-and-white and in its colour version, kept together in
// MODE as "bw_co" (two-letter code, "_", two-letter code), and whether each
// version's elements go on the neutral layer. A click switches the editor's
// flags of the clicked version, which the detail pages' enable rules read,
// and always leaves a well-formed mode in the record.
#include "editor/editor_page.h"
#include "editor/pages/area_modes.h"
#include "editor/pages/radio_button_group.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_darstellung.h"

#include <QPixmap>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWDARSTELLUNG : public tessarin::editor::EditorPage,
                                                            private Ui::WDTAOBJVERWDARSTELLUNG_PX {
    Q_OBJECT
public:
    using AreaSide = tessarin::editor::AreaSide;

    Q_INVOKABLE explicit WDTAOBJVERWDARSTELLUNG(QWidget* owner = nullptr);

    void BUTTONCLICK(QObject* control) override;
    void CHKCONTROLS() override;
    // Shows the preview picture at `position` (1 to 9, 0 taken as 9) of a
    // version's list.
    void SHOWBMP(AreaSide side, int position);

    // The code a version's buttons stand at (the stored code while none is
    // selected), and the button of a code.
    QString code(AreaSide side) const;
    QAbstractButton* codeButton(AreaSide side, const QString& code) const;
    QCheckBox* neutralBox(AreaSide side) const;
    // The picture class a version's preview shows; "" for the grey field.
    QString pictureShown(AreaSide side) const;
    // The mode last read from the record or composed by a click.
    const QString& keptMode() const { return mode_; }

protected:
    void readUnboundValues() override;

private:
    tessarin::editor::RadioButtonGroup& group(AreaSide side);
    const tessarin::editor::RadioButtonGroup& group(AreaSide side) const;
    // A version whose stored code is no representation is set to the
    // default code, so that the mode written is well formed.
    QString knownCode(AreaSide side);
    void setNeutralBoxEnabled(QCheckBox* box, bool enabled);

    tessarin::editor::RadioButtonGroup blackWhite_;
    tessarin::editor::RadioButtonGroup colour_;
    QString mode_;
    QString pictureBlackWhite_;
    QString pictureColour_;
};

} // namespace tessarin::editor
