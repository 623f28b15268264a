#pragma once
// Notes and closes every print preview that opens while it lives, so that a
// test never waits on one.
#include "testing/widget_assertions.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringList>
#include <QTimer>
#include <QToolBar>

namespace tessarin::balances::testing {

class PreviewCloser {
public:
    PreviewCloser() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(widget);
                    preview && preview->isVisible()) {
                    titles << preview->windowTitle();
                    frames << preview->frameGeometry();
                    jobNames << preview->printer()->docName();
                    for (const QToolBar* bar : preview->findChildren<QToolBar*>())
                        if (bar->isVisible() && bar->width() < bar->sizeHint().width())
                            cutToolBars << preview->windowTitle();
                    // Where screenshots are asked for, the preview is kept as a picture.
                    tessarin::testing::saveScreenshot(*preview, QStringLiteral("druckvorschau"));
                    preview->reject();
                }
        });
        timer_.start();
    }

    // The captions of the previews closed, in order.
    QStringList titles;
    // Where they were shown on the screen.
    QList<QRect> frames;
    // The names their print jobs would run under.
    QStringList jobNames;
    // The captions of those whose tool bar did not show all its buttons.
    QStringList cutToolBars;

private:
    QTimer timer_;
};

} // namespace tessarin::balances::testing
