/*
 * Opens a balance table shared through the DBFCDX driver and makes sure it has CODE_NR and OBJ_ID
 * tags with upper-cased keys. The existing tags are kept only when the table was already open
 * elsewhere and IndexSound finds both complete. Otherwise rebuildTags recreates them under the
 * file lock, and the result is recorded for IndexRebuilt. The server then stands on the CODE_NR
 * order at the first record.
 */
#include "balance_tables/fl_server.h"

#include "base/app_log.h"
#include "core/case_insensitive_path.h"
#include "core/open_file_table.h"
#include "xbase/table.h"

#include <QFileInfo>

namespace tessarin::balance_tables {

namespace {

struct TagSpec {
    const char* tag;
    const char* key;
};

const TagSpec balanceTags[] = {{"CODE_NR", "UPPER(CODE_NR)"}, {"OBJ_ID", "UPPER(OBJ_ID)"}};

QString withTableExtension(const QString& file) {
    return file.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".DBF");
}

bool sameKey(const std::string& stored, const char* wanted) {
    return QString::fromStdString(stored).trimmed().compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

} // namespace

FLSERVER::FLSERVER(const QString& file, QObject* parent) {
    setParent(parent);
    const QString tableFile = withTableExtension(file);
    const bool openElsewhere =
        tessarin::OpenFileTable::isInUse(tessarin::resolvePath(tableFile.toStdString()));
    if (!Init(tableFile, true, false, QStringLiteral("DBFCDX")))
        return;
    // A table that nobody else has open is always reindexed, even when its index looks sound.
    if (!(openElsewhere && IndexSound()))
        rebuilt_ = rebuildTags();
    SetOrder(QStringLiteral("CODE_NR"));
    GoTop();
}

bool FLSERVER::IndexSound() {
    tessarin::xbase::Table* opened = table();
    if (!opened)
        return false;
    const std::uint32_t records = opened->recCount();
    std::size_t found = 0;
    for (tessarin::xbase::IndexFile* file : opened->indexFiles()) {
        for (tessarin::xbase::IndexOrder* order : file->orders()) {
            for (const TagSpec& spec : balanceTags) {
                const auto& definition = order->definition();
                if (QString::fromStdString(definition.tagName)
                        .compare(QLatin1String(spec.tag), Qt::CaseInsensitive) != 0)
                    continue;
                // A matching tag with another key, a FOR condition, or a key count that differs
                // from the record count makes the whole index unsound at once.
                if (!sameKey(definition.keyExpression, spec.key) || !definition.forExpression.empty() ||
                    order->entries().size() != records)
                    return false;
                ++found;
            }
        }
    }
    // The index is sound only when the matches number exactly as many as the specs, two.
    return found == std::size(balanceTags);
}

bool FLSERVER::rebuildTags() {
    // Under the file lock no other writer changes a record while the keys
    // are collected; each tag reaches the index file in one update.
    if (!FLock()) {
        qCWarning(tessarin::base::balanceLog)
            << "index of" << FileSpec().filePath() << "not rebuilt, the table is locked:" << lastError();
        return false;
    }
    const QFileInfo spec = FileSpec();
    const QString indexFile =
        spec.absolutePath() + QLatin1Char('/') + spec.completeBaseName() + QStringLiteral(".CDX");
    bool built = true;
    for (const TagSpec& tag : balanceTags)
        built = CreateOrder(QLatin1String(tag.tag), indexFile, QLatin1String(tag.key)) && built;
    if (!built)
        qCWarning(tessarin::base::balanceLog)
            << "index of" << spec.filePath() << "not rebuilt:" << lastError();
    // The lock is released whatever the outcome, once both tags have been tried.
    Unlock();
    return built;
}

} // namespace tessarin::balance_tables
