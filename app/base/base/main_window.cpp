#include "base/main_window.h"

#include <QObject>

namespace tessarin::base {

MainWindow::~MainWindow() = default;

MainWindow* MainWindow::of(QObject* window) {
    return dynamic_cast<MainWindow*>(window);
}

} // namespace tessarin::base
