#pragma once
// The editor's information page: the two legal bases, a description and
// three weightings of a designation, all bound to their fields. They may be
// kept for every kind of designation, so the page is enabled whenever there
// is a record to edit.
#include "editor/editor_page.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_info.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWINFO : public tessarin::editor::EditorPage,
                                                     private Ui::WDTAOBJVERWINFO_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWINFO(QWidget* owner = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tessarin::editor
