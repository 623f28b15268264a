#pragma once
// The editor's edge-polyline page: an area's edge signature drawn as
// polyline sections, with distance from the edge, ideal section length and
// line width for each version. The inside/outside choice and the line type
// of the layout are kept hidden; a version's controls are enabled only while
// an area draws that version this way.
#include "editor/editor_page.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_darstrspoly.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWDARSTRSPOLY : public tessarin::editor::EditorPage,
                                                            private Ui::WDTAOBJVERWDARSTRSPOLY_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWDARSTRSPOLY(QWidget* owner = nullptr);

    void CHKCONTROLS() override;
    void BUTTONCLICK(QObject* control) override;
    // Line-type choice per side.
    Q_INVOKABLE void PBLTYPSW();
    Q_INVOKABLE void PBLTYP_F();

protected:
    // The inside/outside choice of each side shows the record's value.
    void readUnboundValues() override;
    void showEvent(QShowEvent* event) override;

private:
    QList<QWidget*> blackAndWhiteControls() const;
    QList<QWidget*> colourControls() const;
};

} // namespace tessarin::editor
