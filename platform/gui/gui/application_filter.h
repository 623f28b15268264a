#pragma once
// Installs one event filter of class Filter on the application, for the
// rest of the run; later calls do nothing. Filter takes its parent.
#include <QCoreApplication>
#include <QPointer>

namespace tessarin::gui {

template <class Filter> void installApplicationFilterOnce() {
    static QPointer<Filter> installed;
    if (installed == nullptr && qApp != nullptr) {
        installed = new Filter(qApp);
        qApp->installEventFilter(installed);
    }
}

} // namespace tessarin::gui
