/*
 * Turns a chosen drawing into the block name that records store, and finds which of a list of
 * support folders holds a named drawing file.
 */
#include "editor/styles/block_name.h"

#include "base/common_helpers.h"
#include "core/case_insensitive_path.h"
#include "tables/text_rules.h"

#include <QDir>

namespace tessarin::editor {

QString blockNameOf(const QString& choice) {
    // lastIndexOf gives -1 when there is no separator, so the +1 keeps the whole string; remove()
    // then drops every ".DWG", not only a trailing one.
    const QString fileName = choice.mid(choice.lastIndexOf(QDir::separator()) + 1);
    return tables::upperName(fileName).remove(QStringLiteral(".DWG"));
}

QString GETFILEPATH(const QStringList& folders, QString fileName, const QString& extension) {
    const QString suffix = u'.' + extension;
    // Example: "tree" with extension "DWG" becomes "tree.DWG", while "tree.dwg" is not matched by
    // this case-sensitive check and gets ".DWG" added.
    if (!fileName.endsWith(suffix))
        fileName += suffix;
    for (const QString& folder : folders) {
        if (findExistingPath((base::MAKEFULLPATHNAME(folder) + fileName).toStdString()))
            return folder;
    }
    return {};
}

} // namespace tessarin::editor
