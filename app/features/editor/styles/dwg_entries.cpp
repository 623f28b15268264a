/*
 * Collects the "*.DWG" files of each folder in folder order, sorts them by name, and keeps with
 * each file the folder it came from so that path() can rebuild its full name.
 */
#include "editor/styles/dwg_entries.h"

#include "base/common_helpers.h"
#include "tables/text_rules.h"
#include "utility/my_dir.h"

#include <algorithm>

namespace tessarin::editor {

QString DwgEntry::path() const {
    // The folder is completed here, when the path is asked for, so the entry keeps the folder
    // exactly as the caller listed it.
    return base::MAKEFULLPATHNAME(folder) + fileName;
}

QList<DwgEntry> listDwgEntries(const QStringList& folders) {
    QList<DwgEntry> entries;
    for (const QString& folder : folders) {
        for (const utility::MyDirEntry& found :
             utility::MyDir(base::MAKEFULLPATHNAME(folder) + QStringLiteral("*.DWG")))
            entries.append({found.name, folder});
    }
    // Stable, so that equal names keep the order of their folders.
    std::stable_sort(entries.begin(), entries.end(), [](const DwgEntry& a, const DwgEntry& b) {
        return tables::upperName(a.fileName) < tables::upperName(b.fileName);
    });
    return entries;
}

} // namespace tessarin::editor
