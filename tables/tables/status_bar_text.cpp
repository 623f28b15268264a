#include "tables/status_bar_text.h"

#include "fennick/named_globals.h"

#include <QMetaObject>

namespace tessarin::tables {

void showStatusBarText(const QString& text) {
    QObject* statusBar = fennick::GetGlobal(QStringLiteral("OSTATUSBAR")).value<QObject*>();
    if (statusBar) {
        // A QStatusBar and the main window's own status bar both take it.
        QMetaObject::invokeMethod(statusBar, "showMessage", Qt::DirectConnection, Q_ARG(QString, text));
    }
}

} // namespace tessarin::tables
