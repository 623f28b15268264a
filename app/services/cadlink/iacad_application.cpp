/*
 * Each member of the typed Application wrapper is one get, put or invoke of the automation member
 * with the matching name; object answers are wrapped as a document or as preferences.
 */
#include "cadlink/iacad_application.h"

namespace tessarin::cadlink {

std::optional<IACADDOCUMENT> IACADAPPLICATION::ACTIVEDOCUMENT() const {
    return wrapped<IACADDOCUMENT>(get(QStringLiteral("ActiveDocument")));
}

QVariant IACADAPPLICATION::QUIT() const {
    return invoke(QStringLiteral("Quit"));
}

bool IACADAPPLICATION::VISIBLE() const {
    // An answer that is not a Bool goes through QVariant::toBool, so any number other than 0, -1
    // among them, reads as true.
    return get(QStringLiteral("Visible")).toBool();
}

void IACADAPPLICATION::VISIBLE(bool visible) const {
    put(QStringLiteral("Visible"), visible);
}

std::optional<IACADPREFERENCES> IACADAPPLICATION::PREFERENCES() const {
    return wrapped<IACADPREFERENCES>(get(QStringLiteral("Preferences")));
}

QVariant IACADAPPLICATION::LISTARX() const {
    return invoke(QStringLiteral("ListArx"));
}

QString IACADAPPLICATION::VERSION() const {
    return get(QStringLiteral("Version")).toString();
}

QString IACADAPPLICATION::CAPTION() const {
    return get(QStringLiteral("Caption")).toString();
}

} // namespace tessarin::cadlink
