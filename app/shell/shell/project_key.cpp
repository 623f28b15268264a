#include "shell/project_key.h"

#include "base/common_helpers.h"
#include "win/upper_name.h"

namespace tessarin::shell {

QString projectKey(const QString& name) {
    // Spelled out before upper-casing, so that "Ä" becomes "AE", not "Ae".
    return win::upperName(base::STRNOUMLAUT(name).replace(QLatin1Char(' '), QLatin1Char('_')));
}

} // namespace tessarin::shell
