/*
 * Joins the program's name with the build's TESSARIN_VERSION macro.
 */
#include "base/version.h"

namespace tessarin::base {

QString versionLine() {
    return QStringLiteral("Tessarin %1").arg(QStringLiteral(TESSARIN_VERSION));
}

} // namespace tessarin::base
