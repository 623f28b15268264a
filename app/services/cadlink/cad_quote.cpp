/*
 * Checks and wraps a text for a CAD command line: text holding CR, LF or NUL is refused with a
 * warning box and gives nothing. Any other text is put between double quotes, with a backslash
 * before each backslash or double quote.
 */
#include "cadlink/cad_quote.h"

#include "gui/message_service.h"

namespace tessarin::cadlink {

bool canQuoteForCad(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
            return false;
    }
    return true;
}

std::optional<QString> quoteForCad(const QString& text) {
    if (!canQuoteForCad(text)) {
        gui::MessageService::instance().warning(
            QStringLiteral("AutoCAD-Befehl"),
            QStringLiteral("Der Text \"%1\" enthält einen Zeilenumbruch oder ein Nullzeichen und kann "
                           "AutoCAD Map nicht übergeben werden.\r\nDer Befehl wird nicht gesendet.")
                .arg(QString(text).replace(QChar(0), QLatin1Char(' ')).simplified()));
        return std::nullopt;
    }
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('"');
    // Example: a"b becomes "a\"b", two characters longer from the escape.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

} // namespace tessarin::cadlink
