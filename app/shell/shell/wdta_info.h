#pragma once
// The about window: the program's version, the date of the CAD-side module,
// the maker's copyright and contact lines, and the animation.
#include "shell/tessarin_app_shell_export.h"
#include "ui_wdta_info.h"

#include <QDialog>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT WDTAINFO : public QDialog, private Ui::WDTAINFO_PX {
    Q_OBJECT
public:
    explicit WDTAINFO(QWidget* owner);

    QString versionLine() const { return FT_VERSION->text(); }
    QString detailLine() const { return FTDETAIL->text(); }
    QString copyrightLine() const { return FT_COPYRIGHT->text(); }
    QLabel* animationPane() const { return SUBLOGO; }

    Q_INVOKABLE void PBOK_clicked();
};

// Creates the about window with that owner (none: a top-level window) and
// shows it; answers the window, which closes itself when it is closed.
TESSARIN_APP_SHELL_EXPORT WDTAINFO* SHOWINFO(QWidget* owner);

} // namespace tessarin::shell
