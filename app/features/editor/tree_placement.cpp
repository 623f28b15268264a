/*
 * Places the codes in one pass, keeping the current chapter and that chapter's last group heading.
 * A change of chapter clears the group, and if the chapter's first code is not its heading, a
 * placeholder is added first.
 */
#include "editor/tree_placement.h"

#include "editor/catalogue_record.h"

namespace tessarin::editor {

QList<TreePlace> placeCodes(const QStringList& codes) {
    QList<TreePlace> places;
    QString chapter; // the code of the current chapter's item
    QString group;   // the code of the last group heading of that chapter
    for (const QString& code : codes) {
        if (code.isEmpty()) {
            continue;
        }
        const CodeKind kind = codeKind(code);
        if (chapterCode(code) != chapter) {
            chapter = chapterCode(code);
            group.clear();
            if (kind != CodeKind::Chapter) {
                places.append({chapter, QString(), true});
            }
        }
        switch (kind) {
        case CodeKind::Chapter:
            places.append({code, QString(), false});
            break;
        case CodeKind::Group:
            places.append({code, chapter, false});
            group = code;
            break;
        case CodeKind::Designation:
            // For example, "05201" after group "05100" has a different group code, so it goes
            // under chapter "05000" and not under "05100".
            places.append({code, group == groupCode(code) ? group : chapter, false});
            break;
        }
    }
    return places;
}

} // namespace tessarin::editor
