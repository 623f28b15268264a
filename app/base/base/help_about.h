#pragma once
// The shell's small about dialog: the application's icon, name, version and
// copyright, and an OK button.
#include "base/tessarin_app_base_export.h"
#include "ui_help_about.h"

#include <QDialog>

namespace tessarin::base {

class TESSARIN_APP_BASE_EXPORT HELPABOUT : public QDialog, private Ui::HELPABOUT_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit HELPABOUT(QWidget* owner = nullptr);

    Q_INVOKABLE void PUSHBUTTON1();
};

} // namespace tessarin::base
