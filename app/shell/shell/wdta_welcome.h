#pragma once
// The welcome window shown while the program starts: no frame, the colours
// of "KARDUNE.INI" [Start], the animation, the action line that the start-up
// rewrites at each stage, the copyright line and the logo. It stays on the
// screen at least five seconds after it was shown, letting events run (the
// animation plays on) while it waits.
#include "shell/tessarin_app_shell_export.h"
#include "ui_wdta_welcome.h"

#include <QString>
#include <QWidget>
#include <chrono>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT WDTAWELCOME : public QWidget, private Ui::WDTAWELCOME_PX {
    Q_OBJECT
    Q_PROPERTY(QString TXTACTION READ TXTACTION WRITE setTXTACTION)

public:
    WDTAWELCOME(QObject* owner, const QString& title = QString(), const QString& version = QString());

    QString TXTACTION() const;
    QString setTXTACTION(const QString& text);
    QLabel* welcomeBitmap() const { return WELCOMEBITMAP; }
    QString copyright() const { return FT_COPYRIGHT->text(); }
    const QString& title() const { return title_; }
    const QString& version() const { return version_; }

    // Shows the window (3: centred on the screen) and records when.
    void SHOW(int showState = 0);
    // Closes the window once it has been visible for the minimum time.
    void DESTROY();

    // The time the window stays at least; TESSARIN_WELCOME_MS sets another
    // (tests and benchmarks start the program without the wait).
    static std::chrono::milliseconds minimumTime();

private:
    QString title_;
    QString version_;
    std::chrono::system_clock::time_point shownAt_{};
};

} // namespace tessarin::shell
