#pragma once
// The dialog that deletes a project: the load dialog's list, and OK deletes
// the chosen project's record after asking (an open project is refused) and
// tells the main window that the project list changed.
#include "features/tessarin_app_features_export.h"
#include "projects/wdlg_projekt_laden.h"

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT WDLGPROJEKTLOESCHEN : public WDLGPROJEKTLADEN {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDLGPROJEKTLOESCHEN(QWidget* owner);

    Q_INVOKABLE void PB_OK() override;
};

} // namespace tessarin::projects
