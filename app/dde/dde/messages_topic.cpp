/*
 * Turns MESSAGES commands into message boxes. Each "|" in the argument becomes a line break, and
 * the command word picks an information, warning or error box, or opens the about window under
 * owner_. An unknown word shows an error box naming the word, and every command answers true.
 */
#include "dde/messages_topic.h"

#include "base/help_about.h"
#include "gui/message_service.h"

namespace tessarin::dde {

bool MessagesTopic::execute(const DdeCommand& command) {
    gui::MessageService& messages = gui::MessageService::instance();
    QString text = command.argument;
    text.replace(u'|', QStringLiteral("\r\n"));
    if (command.word == QLatin1String("INFO")) {
        messages.information(QStringLiteral("Kardune Tessarin Info"), text);
    } else if (command.word == QLatin1String("WARNING")) {
        messages.warning(QStringLiteral("Kardune Tessarin Hinweis"), text);
    } else if (command.word == QLatin1String("ERROR")) {
        messages.error(QStringLiteral("Kardune Tessarin Fehler"), text);
    } else if (command.word == QLatin1String("VKRX_INFO")) {
        // WA_DeleteOnClose frees the window when it is closed. owner_ is a QPointer, so an owner
        // that has been deleted is passed as null.
        auto* about = new base::HELPABOUT(owner_);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->show();
    } else {
        messages.error(QStringLiteral("Programmfehler"),
                       QStringLiteral("Messagebox ") + command.word + QStringLiteral(" nicht verfügbar!"));
    }
    return true;
}

} // namespace tessarin::dde
