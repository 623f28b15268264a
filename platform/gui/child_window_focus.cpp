#include "gui/child_window_focus.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>

namespace tessarin::gui {

namespace {

// Follows the focus: the control of the frame that had it last, and the
// frame itself getting it.
class FocusToContent : public QObject {
public:
    explicit FocusToContent(QMdiSubWindow* frame) : QObject(frame), frame_(frame) {
        connect(qApp, &QApplication::focusChanged, this, &FocusToContent::follow);
    }

private:
    void follow(QWidget* old, QWidget* now) {
        if (now == nullptr || frame_ == nullptr) {
            return;
        }
        if (now != frame_ && frame_->isAncestorOf(now)) {
            control_ = now;
            return;
        }
        if (now == frame_ && old != nullptr && old != frame_ && frame_->isAncestorOf(old)) {
            control_ = old;
        }
        if (now == frame_ && control_ != nullptr) {
            // After the focus change that brought it here is done.
            QMetaObject::invokeMethod(this, &FocusToContent::passOn, Qt::QueuedConnection);
        }
    }

    void passOn() {
        if (frame_ != nullptr && frame_->hasFocus() && control_ != nullptr && control_->isVisible() &&
            control_->isEnabled()) {
            control_->setFocus(Qt::OtherFocusReason);
        }
    }

    QPointer<QMdiSubWindow> frame_;
    QPointer<QWidget> control_;
};

} // namespace

void passFocusToContent(QMdiSubWindow* frame) {
    if (frame != nullptr) {
        new FocusToContent(frame);
    }
}

} // namespace tessarin::gui
