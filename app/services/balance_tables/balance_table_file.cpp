#include "balance_tables/balance_table_file.h"

#include "base/box_after_answer.h"
#include "base/common_helpers.h"
#include "base/menu_entry_name.h"
#include "core/case_insensitive_path.h"
#include "tables/text_rules.h"

#include <QDir>
#include <QFileInfo>

namespace tessarin::balance_tables {

namespace {

QString existingOrNew(const QString& path) {
    return QString::fromStdString(resolvePath(std::filesystem::path(path.toStdString())).string());
}

} // namespace

QString BalanceTableFile::tablePath() const {
    return existingOrNew(basePath() + QStringLiteral(".DBF"));
}

QString BalanceTableFile::indexPath() const {
    return existingOrNew(basePath() + QStringLiteral(".CDX"));
}

bool BalanceTableFile::exists() const {
    return QFileInfo(tablePath()).isFile();
}

std::optional<BalanceTableFile> balanceTableFile(const QString& folder, const QString& name,
                                                 const QString& kind) {
    const QString upperKind = tables::upperName(kind.trimmed());
    if (upperKind != QLatin1String("FL") && upperKind != QLatin1String("LI") &&
        upperKind != QLatin1String("ME"))
        return std::nullopt;
    const QString plainName = name.trimmed();
    BalanceTableFile file{folder, upperKind, plainName};
    // The whole file name must be plain, so that "..", separators and
    // wildcards never reach a path, also not in combination with the kind.
    if (plainName.isEmpty() || !base::VALIDFILENAME(file.baseName() + QStringLiteral(".DBF")))
        return std::nullopt;
    return file;
}

QString balanceFolder(const QString& attributeFolderField) {
    const QString folder = QDir::fromNativeSeparators(attributeFolderField.trimmed());
    if (folder.isEmpty())
        return {};
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void warnRefusedBalanceTable(const QString& name, const QString& kind) {
    // The CAD side gets its answer first; a long name loses its middle, so
    // that the box fits the screen.
    base::warnAfterAnswer(
        QStringLiteral("Achtung"),
        QStringLiteral("Der Name \"%1\" mit der Art \"%2\" bezeichnet keine Bilanztabelle.\r\n"
                       "Erlaubt sind ein einfacher Dateiname und die Art FL, LI oder ME.")
            .arg(base::menuEntryName(name), base::menuEntryName(kind)));
}

} // namespace tessarin::balance_tables
