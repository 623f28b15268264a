#include "gui/scrolled_content.h"

#include <QCloseEvent>
#include <QEvent>

namespace tessarin::gui {

ScrolledContent::ScrolledContent(QWidget* content, QWidget* parent) : QScrollArea(parent), content_(content) {
    setFrameShape(QFrame::NoFrame);
    // A holder, not a control: the keys go to the content's controls, which
    // it scrolls into view when they get the focus.
    setFocusPolicy(Qt::NoFocus);
    // The content grows with the frame and never shrinks below its smallest
    // size; the scroll bars reach the rest.
    setWidgetResizable(true);
    setWidget(content);
    content->installEventFilter(this);
    takeOverLooks();
}

QSize ScrolledContent::sizeHint() const {
    if (content_ == nullptr) {
        return QScrollArea::sizeHint();
    }
    const int frame = 2 * frameWidth();
    return content_->sizeHint().expandedTo(content_->minimumSizeHint()) + QSize(frame, frame);
}

void ScrolledContent::takeOverLooks() {
    setWindowTitle(content_->windowTitle());
    setWindowIcon(content_->windowIcon());
    setWindowModified(content_->isWindowModified());
}

bool ScrolledContent::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::ModifiedChange:
            takeOverLooks();
            break;
        case QEvent::HideToParent:
            // The content closed or hid itself: so does its frame.
            hide();
            break;
        case QEvent::ShowToParent:
            show();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrolledContent::closeEvent(QCloseEvent* event) {
    // The content decides, as it would in a frame of its own.
    if (content_ != nullptr && !content_->isHidden() && !content_->close()) {
        event->ignore();
        return;
    }
    QScrollArea::closeEvent(event);
}

} // namespace tessarin::gui
