#pragma once
// Upper case by the fixed Windows-1252 map, whatever the machine's locale.
#include "core/cp1252.h"

#include <QString>

namespace tessarin::cadlink {

inline QString upperText(const QString& text) {
    return QString::fromStdString(upperUtf8(text.toStdString()));
}

} // namespace tessarin::cadlink
