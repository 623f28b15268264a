#include "base/table_driver.h"

#include <QDir>
#include <QFileInfo>

namespace tessarin::base {

QString driverForTable(const QString& tableFile) {
    const QFileInfo table(tableFile);
    // Files copied from Windows keep any case: look for the companions
    // without regard to it.
    const QStringList all = table.dir().entryList(QDir::Files);
    for (const QString& name : all) {
        const QFileInfo other(name);
        if (other.completeBaseName().compare(table.completeBaseName(), Qt::CaseInsensitive) != 0) {
            continue;
        }
        const QString suffix = other.suffix().toUpper();
        if (suffix == QLatin1String("CDX") || suffix == QLatin1String("FPT")) {
            return QStringLiteral("DBFCDX");
        }
    }
    return QStringLiteral("DBFNTX");
}

} // namespace tessarin::base
