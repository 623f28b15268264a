#include "shell/project_key.h"

#include "base/common_helpers.h"

namespace tessarin::shell {

QString projectKey(const QString& name) {
    // Spelled out before upper-casing, so that "Ä" becomes "AE", not "Ae".
    return base::STRNOUMLAUT(name).replace(QLatin1Char(' '), QLatin1Char('_')).toUpper();
}

} // namespace tessarin::shell
