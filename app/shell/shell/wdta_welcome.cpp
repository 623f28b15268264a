/*
 * Shows a frameless splash window coloured from KARDUNE.INI and holds it open while start-up runs:
 * SHOW records when it appeared, start-up rewrites the action line through setTXTACTION, and
 * DESTROY waits from that moment for the minimum time before stopping the animation and closing.
 */
#include "shell/wdta_welcome.h"

#include "core/clock.h"
#include "shell/copyright_notice.h"
#include "shell/orlo_animation.h"
#include "shell/welcome_colours.h"
#include "tables/table_folder.h"
#include "utility/ini_filespec.h"
#include "win/event_wait.h"

#include <QGuiApplication>
#include <QMovie>
#include <QScreen>
#include <QTimer>

namespace tessarin::shell {

// The owner is unused; the window is created without a parent.
WDTAWELCOME::WDTAWELCOME(QObject* /*owner*/, const QString& title, const QString& version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      title_(title.isEmpty() ? QStringLiteral("Orlo") : title),
      version_(version.isEmpty() ? QStringLiteral("Version ?") : version) {
    const WelcomeColours colours = WelcomeColours::read(
        tessarin::utility::IniFileSpec(tessarin::tables::programFile(QStringLiteral("KARDUNE.INI"))));
    setupUi(this);
    // close() in DESTROY therefore hides the window without deleting the object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colours.background);
    palette.setColor(QPalette::WindowText, colours.text);
    setPalette(palette);
    setAutoFillBackground(true);
    TITLE->setText(title_);
    VERSION->setText(version_);
    playOrloAnimation(WELCOMEBITMAP);
}

QString WDTAWELCOME::TXTACTION() const {
    return TXT_ACTION->text();
}

QString WDTAWELCOME::setTXTACTION(const QString& text) {
    TXT_ACTION->setText(text);
    // repaint paints at once instead of scheduling an update, so the new stage shows even while
    // start-up work keeps the event loop busy.
    TXT_ACTION->repaint();
    return TXT_ACTION->text();
}

void WDTAWELCOME::SHOW(int showState) {
    if (showState == 3) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    shownAt_ = tessarin::Clock::now();
    FT_COPYRIGHT->setText(copyrightNotice());
}

std::chrono::milliseconds WDTAWELCOME::minimumTime() {
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("TESSARIN_WELCOME_MS", &ok);
    // An unset, unparsable or negative value falls back to five seconds; "0" ends the wait at
    // once.
    return ok && configured >= 0 ? std::chrono::milliseconds(configured) : std::chrono::seconds(5);
}

void WDTAWELCOME::DESTROY() {
    // Elapsed time, not the time of day, so passing midnight changes nothing.
    // Events keep running meanwhile (not user input): the animation plays,
    // automation clients are served, and the clock of a test can move on.
    // A quit request ends the wait at once.
    const auto minimum = minimumTime();
    QTimer wake;
    wake.start(50);
    // A fixed clock moves only when told, so the wait has no real-time bound; otherwise the bound
    // is the minimum divided by the clock speed plus 100 ms, e.g. 5000 ms at speed 2 gives 2600
    // ms.
    const QDeadlineTimer bound =
        tessarin::Clock::isFixed()
            ? QDeadlineTimer(QDeadlineTimer::Forever)
            : QDeadlineTimer(qint64(double(minimum.count()) / tessarin::Clock::speed()) + 100);
    tessarin::win::waitUntil([this, minimum] { return tessarin::Clock::now() - shownAt_ >= minimum; }, bound);
    if (QMovie* movie = WELCOMEBITMAP->movie())
        movie->stop();
    close();
}

} // namespace tessarin::shell
