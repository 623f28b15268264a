/*
 * Both functions convert to a UTF-8 std::string and hand it to the cp1252 routines upperUtf8 and
 * equalsIgnoreCase.
 */
#include "win/upper_name.h"

#include "core/cp1252.h"

namespace tessarin::win {

QString upperName(const QString& name) {
    return QString::fromStdString(upperUtf8(name.toStdString()));
}

bool sameName(const QString& a, const QString& b) {
    return equalsIgnoreCase(a.toStdString(), b.toStdString());
}

} // namespace tessarin::win
