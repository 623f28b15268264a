/*
 * Fills the wide/narrow page: for each version, a block name with a preview of its drawing and a
 * narrow line type. Block names come from DWGSEARCH and line types from chooseLineType; each is
 * written through putField before the edit shows it. SHOWVORANSICHT resolves a typed block name
 * with blockDrawing against supportPath() and loads the drawing into that side's DWGCTRL.
 * CHKCONTROLS switches each version's group through enableGroup, using the topology and the
 * editor's LSWBS and LFARBBS flags.
 */
#include "editor/pages/wdta_obj_verw_darstellungbs.h"

#include "base/common_helpers.h"
#include "core/case_insensitive_path.h"
#include "editor/styles/block_name.h"
#include "editor/styles/wdlg_dwg_choice.h"
#include "fennick/wdlg_auswahl.h"

namespace tessarin::editor {

QString DWGSEARCH(QWidget* owner, const QStringList& folders) {
    WDLGDWGCHOICE chooser(owner, folders);
    chooser.Show();
    return chooser.DWG();
}

QString blockDrawing(const QStringList& folders, const QString& name) {
    // An empty name, one holding a path separator, and "." or ".." are all refused before any
    // lookup.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..") {
        return {};
    }
    const QString fileName = name + QStringLiteral(".DWG");
    // GETFILEPATH picks the folder that holds the file. findExistingPath then checks the joined
    // path again, so "" comes back when it does not resolve to an existing file.
    const QString folder = GETFILEPATH(folders, fileName, QStringLiteral("DWG"));
    if (folder.isEmpty()) {
        return {};
    }
    const auto found = findExistingPath((base::MAKEFULLPATHNAME(folder) + fileName).toStdString());
    return found ? QString::fromStdString(found->string()) : QString();
}

QString chooseLineType(QWidget* owner, const QStringList& lineTypes) {
    fennick::wdlgAuswahl dialog(owner, QStringLiteral("Linientyp wählen..."), lineTypes);
    dialog.Show();
    const QString choice = dialog.AUSWAHL().trimmed();
    // The choice is trimmed first, so " A " counts as one character and is refused.
    return choice.size() > 1 ? choice : QString();
}

WDTAOBJVERWDARSTELLUNGBS::WDTAOBJVERWDARSTELLUNGBS(QWidget* owner)
    : EditorPage(owner, QStringLiteral("WDTAOBJVERWDARSTELLUNGBS_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWDARSTELLUNGBS"));
    CHKDUMMY->setEnabled(false);
    CHKDUMMY->hide();
    previewSW_.INITAUTOOBJECT(OCXSW);
    previewF_.INITAUTOOBJECT(OCXF);
    previewSW_.ALLOWSCALE(true);
    previewF_.ALLOWSCALE(true);
    bindToOwner();
}

void WDTAOBJVERWDARSTELLUNGBS::readUnboundValues() {
    SHOWVORANSICHT(QStringLiteral("SW"));
    SHOWVORANSICHT(QStringLiteral("F"));
}

void WDTAOBJVERWDARSTELLUNGBS::enableGroup(QWidget* frame, const QList<QWidget*>& group, bool enable) {
    // The frame stands for its group: only a change of state touches the
    // controls.
    if (enable == frame->testAttribute(Qt::WA_ForceDisabled)) {
        for (QWidget* control : group) {
            control->setEnabled(enable);
        }
    }
}

void WDTAOBJVERWDARSTELLUNGBS::CHKCONTROLS() {
    const EditorState* current = state();
    // Each group needs area topology (1) and its version's wide/narrow flag, so a line or a point
    // keeps both groups disabled.
    if (current == nullptr || current->NTOPO == EditorState::NoTopology) {
        DISABLECONTROLS();
        return;
    }
    const bool area = current->NTOPO == 1;
    enableGroup(GRBSW,
                {GRBSW, FTBREITSW, RS_BLK, Ui::WDTAOBJVERWDARSTELLUNGBS_PX::PBSUCHESW, OCXSW, FTSCHMAL_SW,
                 BS_LIN_SW, Ui::WDTAOBJVERWDARSTELLUNGBS_PX::PBSUCHELTP_SW},
                area && current->LSWBS);
    enableGroup(GRBF,
                {GRBF, FTBREITF, RS_BLK_F, Ui::WDTAOBJVERWDARSTELLUNGBS_PX::PBSUCHEF, OCXF, FTSCHMAL_F,
                 BS_LIN_F, Ui::WDTAOBJVERWDARSTELLUNGBS_PX::PBSUCHELTP_F},
                area && current->LFARBBS);
}

void WDTAOBJVERWDARSTELLUNGBS::SHOWVORANSICHT(const QString& side) {
    const bool colour = side == u"F";
    const controls::DWGCTRL& preview = colour ? previewF_ : previewSW_;
    if (preview.control() != nullptr) {
        QString name = (colour ? RS_BLK_F : RS_BLK)->text();
        // Only trailing blanks are cut, so "ABC  " looks for "ABC.DWG".
        while (name.endsWith(u' ')) {
            name.chop(1);
        }
        const QString path = tessarin::editor::blockDrawing(supportPath(), name);
        if (!path.isEmpty()) {
            preview.DWGNAME(path);
            preview.setToolTip(QStringLiteral("Voransicht von ") + path);
            preview.control()->update();
        } else {
            // When no drawing is found, the preview is cleared and the tooltip names the missing
            // file, or is empty for an empty name.
            preview.DWGNAME(QString());
            preview.setToolTip(name.isEmpty() ? QString()
                                              : name + QStringLiteral(".DWG hat kein Voransichtsbild"));
        }
    }
    // Focus goes to the black-and-white block name, whichever side was shown.
    RS_BLK->setFocus();
}

void WDTAOBJVERWDARSTELLUNGBS::chooseBlock(QLineEdit* edit, const QString& field, const QString& side) {
    const QString name = tessarin::editor::DWGSEARCH(this, supportPath());
    // The edit and the preview change only when a name was chosen and putField accepted it; a
    // refused write leaves the page as it was.
    if (!name.isEmpty() && putField(field, name)) {
        edit->setText(name);
        SHOWVORANSICHT(side);
    }
}

void WDTAOBJVERWDARSTELLUNGBS::chooseLineTypeInto(QLineEdit* edit, const QString& field) {
    const QString choice = tessarin::editor::chooseLineType(this, lineTypes());
    // The same holds for line types: a cancelled or one-character choice, or a refused write,
    // changes nothing.
    if (!choice.isEmpty() && putField(field, choice)) {
        edit->setText(choice);
    }
}

void WDTAOBJVERWDARSTELLUNGBS::PBSUCHESW() {
    chooseBlock(RS_BLK, QStringLiteral("RS_BLK"), QStringLiteral("SW"));
}

void WDTAOBJVERWDARSTELLUNGBS::PBSUCHEF() {
    chooseBlock(RS_BLK_F, QStringLiteral("RS_BLK_F"), QStringLiteral("F"));
}

void WDTAOBJVERWDARSTELLUNGBS::PBSUCHELTP_SW() {
    chooseLineTypeInto(BS_LIN_SW, QStringLiteral("BS_LIN_SW"));
}

void WDTAOBJVERWDARSTELLUNGBS::PBSUCHELTP_F() {
    chooseLineTypeInto(BS_LIN_F, QStringLiteral("BS_LIN_F"));
}

void WDTAOBJVERWDARSTELLUNGBS::DESTROY() {
    // The preview widgets go with the page; the wrappers no longer reach them.
    previewSW_.INITAUTOOBJECT(nullptr);
    previewF_.INITAUTOOBJECT(nullptr);
    EditorPage::DESTROY();
}

} // namespace tessarin::editor
