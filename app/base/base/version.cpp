#include "base/version.h"

namespace tessarin {

QString versionLine() {
    return QStringLiteral("Tessarin %1").arg(QStringLiteral(TESSARIN_VERSION));
}

} // namespace tessarin
