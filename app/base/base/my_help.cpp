/*
 * Opens the help file through the desktop and records the outcome in error_, which HELPERROR later
 * reports. Until Show has run, HELPERROR reports NoError.
 */
#include "base/my_help.h"

#include "gui/message_service.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tessarin::base {

bool MYHELP::Show() {
    // A file that does not exist short-circuits before openUrl is called; either failure sets
    // CannotOpen.
    const bool shown =
        QFileInfo(helpFile_).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile_));
    error_ = shown ? NoError : CannotOpen;
    return shown;
}

int MYHELP::HELPERROR() const {
    const QString text = errorText(error_);
    // NoError and any number outside 1 to 4 give empty text, so no box appears and only the number
    // is returned.
    if (!text.isEmpty()) {
        gui::MessageService::instance().information(QStringLiteral("Fehler"), text);
    }
    return error_;
}

QString MYHELP::errorText(int error) {
    switch (error) {
    case CannotOpen:
        return QStringLiteral("The help operation could not open the help database.");
    case OutOfMemory:
        return QStringLiteral("The operation failed due TO insufficient memory or OTHER system resources.");
    case InvalidKey:
        return QStringLiteral("An invalid key was used FOR HelpDisplay:Show().");
    case Unknown:
        return QStringLiteral("It was not possible TO determine why the last operation failed.");
    default:
        return {};
    }
}

} // namespace tessarin::base
