/*
 * Spells out umlauts through STRNOUMLAUT and then replaces each blank, e.g. "Haus Müller" becomes
 * "Haus_Mueller".
 */
#include "dde/project_service_name.h"

#include "base/common_helpers.h"

namespace tessarin::dde {

QString projectServiceName(const QString& projectName) {
    return base::STRNOUMLAUT(projectName).replace(QLatin1Char(' '), QLatin1Char('_'));
}

} // namespace tessarin::dde
