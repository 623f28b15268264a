#include "base/ini_refusal_notice.h"

#include "base/shell_log.h"
#include "gui/message_service.h"
#include "win/profile_cache.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tessarin::base {

void installIniRefusalNotice() {
    win::setProfileRefusalHandler([](const QString& text) {
        qCWarning(lcShell).noquote() << text;
        // The file may be read on any thread and in the middle of any work:
        // the box waits for the event loop.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application,
                [text] { gui::MessageService::instance().warning(QStringLiteral("Kardune Tessarin"), text); },
                Qt::QueuedConnection);
    });
}

} // namespace tessarin::base
