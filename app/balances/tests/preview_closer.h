#pragma once
// Notes and closes every print preview that opens while it lives, so that a
// test never waits on one.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QStringList>
#include <QTimer>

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
                    // Where screenshots are asked for, the preview is kept as a picture.
                    if (const QString shots = qEnvironmentVariable("TESSARIN_SCREENSHOTS"); !shots.isEmpty())
                        preview->grab().save(shots + QStringLiteral("/druckvorschau.png"));
                    preview->reject();
                }
        });
        timer_.start();
    }

    // The captions of the previews closed, in order.
    QStringList titles;

private:
    QTimer timer_;
};

} // namespace tessarin::balances::testing
