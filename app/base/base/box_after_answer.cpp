#include "base/box_after_answer.h"

#include "gui/message_service.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tessarin::base {

void warnAfterAnswer(const QString& caption, const QString& text) {
    // The servers send a call's answer when its handler returns; the box
    // waits in the event queue behind it.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            application, [caption, text] { gui::MessageService::instance().warning(caption, text); },
            Qt::QueuedConnection);
    }
}

} // namespace tessarin::base
