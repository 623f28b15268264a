/*
 * Maps three properties of the CAD program's Preferences object (SupportPath, ActiveProfile and
 * TemplateDwgPath) onto pairs of overloads that read by property name with get and write with put.
 */
#include "cadlink/iacad_preferences.h"

namespace tessarin::cadlink {

QString IACADPREFERENCES::SUPPORTPATH() const {
    // toString turns any answer into text, and an answer that holds no text, such as an invalid
    // QVariant, gives an empty string.
    return get(QStringLiteral("SupportPath")).toString();
}
void IACADPREFERENCES::SUPPORTPATH(const QString& path) const {
    put(QStringLiteral("SupportPath"), path);
}
QString IACADPREFERENCES::ACTIVEPROFILE() const {
    return get(QStringLiteral("ActiveProfile")).toString();
}
void IACADPREFERENCES::ACTIVEPROFILE(const QString& profile) const {
    put(QStringLiteral("ActiveProfile"), profile);
}
QString IACADPREFERENCES::TEMPLATEDWGPATH() const {
    return get(QStringLiteral("TemplateDwgPath")).toString();
}
void IACADPREFERENCES::TEMPLATEDWGPATH(const QString& path) const {
    put(QStringLiteral("TemplateDwgPath"), path);
}

} // namespace tessarin::cadlink
