/*
 * Reads the catalogue's records into a list and then builds a one-column item tree from that list,
 * placing each record by the level of its code. fillDesignationTree works on the result of
 * readDesignations. levelOfCode decides both the parent a record gets and which keys count as
 * chapters.
 */
#include "editor/styles/designation_tree.h"

#include "editor/styles/designation_icons.h"
#include "harrowin/my_server.h"

#include <QFont>
#include <QPersistentModelIndex>
#include <array>

using tessarin::harrowin::MyServer;

namespace tessarin::editor {

DesignationLevel levelOfCode(const QString& code) {
    // Example: "01000" is a chapter, "01100" a group and "01101" a designation; a code shorter
    // than five characters yields shorter pieces and so counts as a designation.
    if (code.mid(2, 3) == QLatin1String("000"))
        return DesignationLevel::Chapter;
    if (code.mid(3, 2) == QLatin1String("00"))
        return DesignationLevel::Group;
    return DesignationLevel::Designation;
}

QList<DesignationRecord> readDesignations(MyServer& catalogue) {
    QList<DesignationRecord> records;
    catalogue.SuspendNotification();
    catalogue.TurboEin();
    for (catalogue.GoTop(); !catalogue.Eof(); catalogue.Skip(1)) {
        const QString code = catalogue.FieldGetTrim("CODE_NR").toString();
        if (code.isEmpty())
            continue;
        records.append(
            {code, catalogue.FieldGetTrim("TYPUS").toString(), catalogue.FieldGet("FLAECHE").toInt()});
    }
    catalogue.GoTop();
    // The two switches are undone in the reverse order of setting them, after the cursor is back
    // on the first record.
    catalogue.TurboAus();
    catalogue.ResetNotification();
    return records;
}

QModelIndex fillDesignationTree(fennick::ItemTreeModel& model, const QList<DesignationRecord>& records) {
    model.clear();
    QFont bold;
    bold.setBold(true);
    const QList<QIcon> images = designationImageList();
    const QModelIndex root = model.appendRow({{{Qt::DisplayRole, QStringLiteral("Festsetzungen")},
                                               {Qt::DecorationRole, images.first()},
                                               {Qt::FontRole, bold},
                                               {DesignationKeyRole, designationRootKey}}});
    // The latest group, the latest chapter, the root: a record's parent is
    // the first filled slot above its own level.
    std::array<QPersistentModelIndex, 3> parents{QPersistentModelIndex(), QPersistentModelIndex(),
                                                 QPersistentModelIndex(root)};
    for (const DesignationRecord& record : records) {
        const DesignationLevel level = levelOfCode(record.code);
        QModelIndex parent = root;
        // The search starts at the slot of the record's own level: a designation (0) tries the
        // group, then the chapter, then the root; a group (1) tries the chapter, then the root; a
        // chapter (2) looks only at the root slot, which is always filled.
        for (int slot = int(level); slot < 3; ++slot) {
            if (parents[slot].isValid()) {
                parent = parents[slot];
                break;
            }
        }
        // designationImage answers 1 to 17, so the index into the 17 images runs from 0 to 16.
        const QModelIndex item =
            model.appendRow({{{Qt::DisplayRole, record.code + u' ' + record.name},
                              {Qt::DecorationRole, images.at(designationImage(record.code) - 1)},
                              {DesignationKeyRole, record.code},
                              {DesignationTopologyRole, record.topology}}},
                            parent);
        if (level == DesignationLevel::Chapter) {
            parents[1] = item;
            // A new chapter clears the group slot, so a designation that comes before the
            // chapter's first group goes under the chapter. Example: after "01100" and "02000",
            // "02101" lands under "02000" rather than under "01100".
            parents[0] = QPersistentModelIndex();
        } else if (level == DesignationLevel::Group) {
            parents[0] = item;
        }
    }
    return root;
}

bool isRootOrChapter(const QString& key) {
    // The explicit comparison is needed because levelOfCode reads "VKRXROOT" as a designation.
    return key == designationRootKey || levelOfCode(key) == DesignationLevel::Chapter;
}

} // namespace tessarin::editor
