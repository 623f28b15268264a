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
        if (now == frame_) {
            // After the focus change that brought it here is done.
            QMetaObject::invokeMethod(this, &FocusToContent::passOn, Qt::QueuedConnection);
        }
    }

    void passOn() {
        if (frame_ == nullptr || !frame_->hasFocus() || frame_->widget() == nullptr) {
            return;
        }
        QWidget* control = takesKeys(control_) ? control_.data() : firstControl();
        if (control != nullptr) {
            control->setFocus(Qt::OtherFocusReason);
        }
    }

    // A window whose controls never had the focus starts at the first one
    // that Tab reaches.
    QWidget* firstControl() const {
        QWidget* content = frame_->widget();
        for (QWidget* next = content->nextInFocusChain(); next != nullptr && next != content;
             next = next->nextInFocusChain()) {
            if (!content->isAncestorOf(next)) {
                break;
            }
            if ((next->focusPolicy() & Qt::TabFocus) != 0 && takesKeys(next)) {
                return next;
            }
        }
        return nullptr;
    }

    static bool takesKeys(const QWidget* control) {
        return control != nullptr && control->isVisible() && control->isEnabled();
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
