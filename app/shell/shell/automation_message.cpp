/*
 * Turns an automation client's SHOWMESSAGE type into one message box request shown above other
 * windows, or hands VKRX_INFO to SHOWINFO without a box; an unknown type still gets a box, and
 * that box names the type.
 */
#include "shell/automation_message.h"

#include "gui/message_service.h"
#include "shell/wdta_info.h"

namespace tessarin::shell {

void showAutomationMessage(const QString& type, const QString& message) {
    using tessarin::gui::BoxKind;
    if (type == QLatin1String("VKRX_INFO")) {
        SHOWINFO(nullptr);
        return;
    }
    tessarin::gui::MessageBoxRequest request;
    request.topmost = true;
    if (type == QLatin1String("INFO") || type == QLatin1String("WARNING") || type == QLatin1String("ERROR")) {
        request.kind = type == QLatin1String("INFO")      ? BoxKind::Information
                       : type == QLatin1String("WARNING") ? BoxKind::Warning
                                                          : BoxKind::Error;
        request.caption = QStringLiteral("Kardune Tessarin");
        // A copy is edited, so the caller's message stays unchanged; "a|b" becomes the two lines a
        // and b.
        request.text = QString(message).replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    } else {
        request.kind = BoxKind::Information;
        request.caption = QStringLiteral("Programmfehler");
        request.text = QStringLiteral("Messagebox vom Typ %1 nicht verfügbar!").arg(type);
    }
    tessarin::gui::MessageService::instance().showBox(request);
}

} // namespace tessarin::shell
