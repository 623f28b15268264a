#pragma once
// Alt with a letter that no menu, button or shortcut takes types nothing in
// a text box of several lines, as on the desktop the program was made for:
// Qt's multi-line edits insert the letter, so a planner who pressed the
// letter of a button that is not there (Alt+W on a wizard's last page,
// whose button reads "Fertig") found a stray "w" in the project's
// description, which then counted as changed. One-line edits already type
// nothing for it. Alt with Ctrl is AltGr on some keyboards (the @ and the
// braces of a German one) and still types.
#include "gui/tessarin_gui_export.h"

#include <QObject>

namespace tessarin::gui {

class TESSARIN_GUI_EXPORT AltLettersTypeNothing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Installs one on the application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tessarin::gui
