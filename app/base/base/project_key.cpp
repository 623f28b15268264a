#include "base/project_key.h"

#include "base/common_helpers.h"
#include "win/upper_name.h"

namespace tessarin::base {

QString projectKey(const QString& name) {
    // Spelled out before upper-casing, so that "Ä" becomes "AE", not "Ae".
    return win::upperName(STRNOUMLAUT(name.trimmed()).replace(QLatin1Char(' '), QLatin1Char('_')));
}

} // namespace tessarin::base
