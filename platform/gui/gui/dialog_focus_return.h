#pragma once
// Gives the keyboard focus back, when a modal dialog or box closes, to the
// control that had it when the dialog opened, in the child window of the
// main window that it lies in: the window manager activates the dialog's
// owner, and the owner's MDI area would otherwise hand the focus to a child
// window of its own choosing, where the next key lands unseen. A child
// window that the dialog's work opened keeps the focus it was given.
#include "gui/tessarin_gui_export.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QMdiSubWindow;
class QWidget;

namespace tessarin::gui {

class TESSARIN_GUI_EXPORT DialogFocusReturn : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Installs one on the application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Opener {
        QPointer<QWidget> control;
        // The child windows of the control's MDI area when the dialog opened.
        QList<QPointer<QMdiSubWindow>> frames;
    };

    void remember(QWidget* dialog);
    void keep(QWidget* dialog, const Opener& opener);
    void giveBack(QWidget* dialog);
    void giveBack(const Opener& opener);

    QHash<const QObject*, Opener> openers_;
};

} // namespace tessarin::gui
