/*
 * Holds the MainWindow cast helper and windowOfHandle, which finds a widget by comparing each
 * living widget's address with the given handle.
 */
#include "base/main_window.h"

#include <QApplication>
#include <QObject>
#include <QWidget>

namespace tessarin::base {

MainWindow::~MainWindow() = default;

MainWindow* MainWindow::of(QObject* window) {
    return dynamic_cast<MainWindow*>(window);
}

QWidget* windowOfHandle(qulonglong handle) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (reinterpret_cast<qulonglong>(widget) == handle) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace tessarin::base
