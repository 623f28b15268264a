#pragma once
// The maintenance window over the master catalogue "VKRX.DBF" of the program
// folder: every record and field as a form or a table, edited and saved under
// the record lock like every table window, and the command that asks the
// CAD-side module to show the drawing objects of the current record's object
// id. Closing tells the application DDE server to read its catalogue again.
#include "base/std_data_window.h"
#include "features/tessarin_app_features_export.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAFESTSETZ : public base::STDDATAWINDOW {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAFESTSETZ(base::STANDARDSHELLWINDOW* owner);

    // "&Elemente anzeigen": the objects of OBJ_ID in the drawing.
    Q_INVOKABLE void DDEOBJZEIG();
    // Saves the record, then appends a new one.
    Q_INVOKABLE void PB_NEU();
    Q_INVOKABLE void PB_ABBRUCH();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<base::STANDARDSHELLWINDOW> owner_;
};

} // namespace tessarin::editor
