#pragma once
// The topology page of the designation editor: whether the designation is
// an area, a line or a point (FLAECHE), and for areas whether its symbol is
// inserted as well (MITSYMB). The editor's NTOPO follows a click at once, so
// that every page's enable rule sees the new topology; a point gets the point
// mode, an area that comes back from line or point an area mode.
#include "editor/editor_page.h"
#include "editor/pages/radio_button_group.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_art.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWART : public tessarin::editor::EditorPage,
                                                    private Ui::WDTAOBJVERWART_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWART(QWidget* owner = nullptr);

    void BUTTONCLICK(QObject* control) override;
    void CHKCONTROLS() override;

    // The topology the buttons show: 1, 2, 3, or the stored value while no
    // button is selected.
    int topology() const { return topology_.value().toInt(); }
    QAbstractButton* topologyButton(int topology) const;
    QCheckBox* symbolBox() const { return CHKSYMB; }

protected:
    void readUnboundValues() override;

private:
    void setSymbolBoxEnabled(bool enabled);
    // The editor's page that offers the symbol (the fourth).
    fennick::MyDataWindow* symbolPage() const;

    tessarin::editor::RadioButtonGroup topology_;
};

} // namespace tessarin::editor
