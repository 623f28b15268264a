/*
 * Derives the sibling table paths and the balance names from the area table's path, changing only
 * the "FL_" prefix of the file name.
 */
#include "balances/shared/balance_sibling_path.h"

#include "core/case_insensitive_path.h"

#include <QFileInfo>

namespace tessarin::balances {

QString siblingTablePath(const QString& areaPath, BalanceKind kind) {
    const QString areaPrefix = balanceFilePrefix(BalanceKind::FLAECHEN);
    const QFileInfo area(areaPath);
    const QString fileName = area.fileName();
    if (!fileName.startsWith(areaPrefix, Qt::CaseInsensitive))
        return {};
    // The folder part is kept as given and only the prefix is swapped: ".../fl_plan1.dbf" for
    // LINIEN gives ".../LI_plan1.dbf".
    const QString folderPart = areaPath.left(areaPath.size() - fileName.size());
    return folderPart + balanceFilePrefix(kind) + fileName.mid(areaPrefix.size());
}

QString existingFilePath(const QString& path) {
    if (path.isEmpty())
        return {};
    const auto found = findExistingPath(std::filesystem::path(path.toStdString()));
    // A path that resolves to a directory also gives "".
    if (!found || !std::filesystem::is_regular_file(*found))
        return {};
    return QString::fromStdString(found->string());
}

QString balanceTitleName(const QString& areaPath) {
    const QString fileName = QFileInfo(areaPath).fileName();
    // For example, "/x/FL_PLAN1.DBF" gives "/x/PLAN1".
    return areaPath.left(areaPath.size() - fileName.size()) + balanceName(areaPath);
}

QString balanceName(const QString& areaPath) {
    QString name = QFileInfo(areaPath).completeBaseName();
    const QString prefix = balanceFilePrefix(BalanceKind::FLAECHEN);
    // completeBaseName drops only the last extension.
    return name.startsWith(prefix, Qt::CaseInsensitive) ? name.mid(prefix.size()) : name;
}

} // namespace tessarin::balances
