#pragma once
// WDTAOBJVERWSYMBOLE: the designation editor's symbol page. It sets the
// block inserted as a point designation's symbol, or as the additional
// symbol of an area designation, how it is inserted, its angle (or that the
// angle is picked on the screen) and its scale, and previews the block's
// drawing from the support path.
#include "controls/dwgctrl.h"
#include "editor/editor_page.h"
#include "editor/styles/symbol_rules.h"
#include "editor/styles/winkel_combo.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_symbole.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWSYMBOLE : public tessarin::editor::EditorPage,
                                                        private Ui::WDTAOBJVERWSYMBOLE_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWSYMBOLE(QWidget* owner, int pageId = 0);

    // The enabling rule; the editor's protocol calls it CHKCONTROLS.
    void TOGGLECONTROLS();
    void CHKCONTROLS() override { TOGGLECONTROLS(); }
    // Shows the drawing of the block named in the name edit.
    void SHOWVORANSICHT();

    void BUTTONCLICK(QObject* control) override;
    void EDITCHANGE(QObject* control) override;
    // An entry of a list was chosen.
    void LISTBOXSELECT(QObject* control);

    Q_INVOKABLE void PBSUCHEDWG();

    const controls::DWGCTRL& preview() const { return preview_; }

protected:
    void readUnboundValues() override;
    void dependencyChanged() override { TOGGLECONTROLS(); }

private:
    harrowin::dbGeneralDBServer* record() const;
    QString fieldText(const char* field) const;
    void put(const char* field, const QString& value);
    // Shows the angle of the record, or that it is picked on the screen.
    void showAngle(bool enableBox);
    void writeAngle(const QString& text);

    controls::DWGCTRL preview_;
};

} // namespace tessarin::editor
