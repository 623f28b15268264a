#pragma once
// The editor's offset-polyline page: distance from the area's edge and
// polyline width, for the black-and-white and for the colour version. A
// version's values apply only while that version is drawn as an offset
// polyline or a boundary signature, so only then is its group enabled.
#include "editor/editor_page.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_vp.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWVP : public tessarin::editor::EditorPage,
                                                   private Ui::WDTAOBJVERWVP_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWVP(QWidget* owner = nullptr);

    void CHKCONTROLS() override;

protected:
    // The area page's choice of representation decides the groups.
    void dependencyChanged() override { CHKCONTROLS(); }
    void showEvent(QShowEvent* event) override;
};

} // namespace tessarin::editor
