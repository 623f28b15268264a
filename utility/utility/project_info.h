#pragma once
// What the about box and the contact box say of the program itself: its
// name, its version, where it comes from and under which licence it is given.
// The build fills them in; nothing here is anybody's address.
#include "utility/stavelor_export.h"
#include <QString>

namespace tessarin::utility {

struct ProjectInfo {
    QString name;
    QString version;
    QString origin;
    QString licence;
};

STAVELOR_EXPORT const ProjectInfo& projectInfo();

} // namespace tessarin::utility
