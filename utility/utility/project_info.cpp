/*
 * Gives the program's own name, version, origin and licence, built from build-time macros once on
 * first use and shared afterwards.
 */
#include "utility/project_info.h"

namespace tessarin::utility {

const ProjectInfo& projectInfo() {
    static const ProjectInfo info{
        QStringLiteral("Tessarin"),
        QStringLiteral(TESSARIN_VERSION),
        QString::fromUtf8(TESSARIN_ORIGIN),
        QString::fromUtf8(TESSARIN_LICENCE),
    };
    return info;
}

} // namespace tessarin::utility
