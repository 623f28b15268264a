/*
 * Opens a link table and builds its LINK1 and LINK2 index files in the table's own folder on every
 * open. A table that Init cannot open gets no index, and a failed build is only logged.
 */
#include "balance_tables/link_server.h"

#include "base/app_log.h"

#include <QFileInfo>

namespace tessarin::balance_tables {

LINKSERVER::LINKSERVER(const QString& file, QObject* parent) {
    setParent(parent);
    if (!Init(file))
        return;
    const QString folder = FileSpec().absolutePath() + QLatin1Char('/');
    const bool built =
        CreateIndex(folder + QStringLiteral("LINK1"), QStringLiteral("Upper(Z_NAME)+Upper(OBJ_ID)")) &&
        CreateIndex(folder + QStringLiteral("LINK2"), QStringLiteral("Upper(LINKFILE)+Upper(LINK_OBJ)"));
    if (!built)
        qCWarning(tessarin::base::balanceLog)
            << "link indexes of" << FileSpec().filePath() << "not built:" << lastError();
}

} // namespace tessarin::balance_tables
