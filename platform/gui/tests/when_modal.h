#pragma once
// Acting on a modal dialog from the test that opened it: the dialog's own
// event loop runs the action as soon as the dialog is open.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tessarin::gui::testing {

// Runs `act` on the modal dialog as soon as one is open.
inline void whenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(5);
}

} // namespace tessarin::gui::testing
