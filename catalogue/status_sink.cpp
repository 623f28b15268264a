#include "catalogue/status_sink.h"

#include "fennick/named_globals.h"

namespace tessarin::catalogue {

void showStatusText(const QString& text) {
    QObject* statusBar = GetGlobal(QStringLiteral("OSTATUSBAR")).value<QObject*>();
    if (statusBar) {
        QMetaObject::invokeMethod(statusBar, "showMessage", Qt::DirectConnection, Q_ARG(QString, text));
    }
}

void StatusSink::showMessage(const QString& text, int) {
    messages_ << text;
}

} // namespace tessarin::catalogue
