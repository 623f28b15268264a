/*
 * Edits how an area's edge is drawn as polyline sections, with one set of controls for the
 * black-and-white version and one for the colour version. The constructor hides and disables the
 * inside/outside radios and the line-type controls. CHKCONTROLS later switches each version's list
 * of controls as a whole, so those hidden ones may become enabled while staying out of sight.
 * readUnboundValues shows the stored side of each version on its radio pair. BUTTONCLICK writes a
 * clicked side back as "I" or "A", and the two line-type slots write a chosen type.
 */
#include "editor/pages/wdta_obj_verw_darstrspoly.h"

#include "editor/pages/wdta_obj_verw_darstellungbs.h"

#include <QShowEvent>
#include <QTimer>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

namespace {

// Shows a side-of-edge value ("I" inside, "A" outside) on its two radio
// buttons; any other value checks neither.
void showSide(QRadioButton* inside, QRadioButton* outside, const QString& value) {
    // Trimmed so that a padded stored value such as "I " still checks its button.
    const QString side = value.trimmed();
    // An auto-exclusive button that is checked ignores setChecked(false), so exclusivity is
    // dropped first; otherwise a value other than "I" or "A" could not clear a button left checked
    // by the previous record.
    inside->setAutoExclusive(false);
    outside->setAutoExclusive(false);
    inside->setChecked(side == u"I");
    outside->setChecked(side == u"A");
    // Restored afterwards so that clicks by the user still keep only one button checked.
    inside->setAutoExclusive(true);
    outside->setAutoExclusive(true);
}

} // namespace

WDTAOBJVERWDARSTRSPOLY::WDTAOBJVERWDARSTRSPOLY(QWidget* owner)
    : EditorPage(owner, QStringLiteral("WDTAOBJVERWDARSTRSPOLY_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWDARSTRSPOLY"));
    CHKDUMMY->setEnabled(false);
    CHKDUMMY->hide();
    // The side of the edge and the line type are not offered.
    for (QWidget* control :
         QList<QWidget*>{FTRSSW, RDBINNENSW, RDBAUSSENSW, FTLTYPSW, RSPOLYLT,
                         Ui::WDTAOBJVERWDARSTRSPOLY_PX::PBLTYPSW, FTRS_F, RDBINNEN_F, RDBAUSSEN_F, FTLTYP_F,
                         RSPOLYLT_F, Ui::WDTAOBJVERWDARSTRSPOLY_PX::PBLTYP_F}) {
        // Hiding alone would leave the control reachable by the keyboard.
        control->hide();
        control->setEnabled(false);
    }
    bindToOwner();
}

QList<QWidget*> WDTAOBJVERWDARSTRSPOLY::blackAndWhiteControls() const {
    return {RBGSW,       FTRSSW,    RS_VSZ,  RDBINNENSW, RDBAUSSENSW, FTABSTANDSW,
            FTLINIESW,   FTIDEALSW, RS_EINH, FTLTYPSW,   RSPOLYLT,    Ui::WDTAOBJVERWDARSTRSPOLY_PX::PBLTYPSW,
            FTLBREITESW, RS_PW_2};
}

QList<QWidget*> WDTAOBJVERWDARSTRSPOLY::colourControls() const {
    return {RBG_F,       FTRS_F,      RS_VSZ_F,   RDBINNEN_F,
            RDBAUSSEN_F, FTABSTAND_F, FTLINIE_F,  FTIDEAL_F,
            RS_EINH_F,   FTLTYP_F,    RSPOLYLT_F, Ui::WDTAOBJVERWDARSTRSPOLY_PX::PBLTYP_F,
            FTLBREITE_F, RS_PW_1};
}

// Without a server the radios keep whatever they showed before.
void WDTAOBJVERWDARSTRSPOLY::readUnboundValues() {
    const dbGeneralDBServer* server = Server();
    if (server == nullptr) {
        return;
    }
    showSide(RDBINNENSW, RDBAUSSENSW, server->FieldGet("RSPOLYRI").toString());
    showSide(RDBINNEN_F, RDBAUSSEN_F, server->FieldGet("RSPOLYRI_F").toString());
}

void WDTAOBJVERWDARSTRSPOLY::showEvent(QShowEvent* event) {
    EditorPage::showEvent(event);
    // After the editor has brought the page up to date: a control that is
    // still disabled while the page is being shown cannot take the focus.
    QTimer::singleShot(0, RS_VSZ, [edit = RS_VSZ] { edit->setFocus(); });
}

// Both versions need a state with a topology, and only topology 1 (an area) enables anything. For
// example, NTOPO 1 with LSWPS set and LFARBPS clear enables only the black-and-white list, while
// any other topology disables both lists.
void WDTAOBJVERWDARSTRSPOLY::CHKCONTROLS() {
    const EditorState* current = state();
    if (current == nullptr || current->NTOPO == EditorState::NoTopology) {
        DISABLECONTROLS();
        return;
    }
    const bool area = current->NTOPO == 1;
    for (QWidget* control : blackAndWhiteControls()) {
        control->setEnabled(area && current->LSWPS);
    }
    for (QWidget* control : colourControls()) {
        control->setEnabled(area && current->LFARBPS);
    }
}

// The base class handles the click first; only the four side radios add a write, and any other
// control is left to the base.
void WDTAOBJVERWDARSTRSPOLY::BUTTONCLICK(QObject* control) {
    EditorPage::BUTTONCLICK(control);
    if (control == RDBINNENSW) {
        putField(QStringLiteral("RSPOLYRI"), QStringLiteral("I"));
    } else if (control == RDBAUSSENSW) {
        putField(QStringLiteral("RSPOLYRI"), QStringLiteral("A"));
    } else if (control == RDBINNEN_F) {
        putField(QStringLiteral("RSPOLYRI_F"), QStringLiteral("I"));
    } else if (control == RDBAUSSEN_F) {
        putField(QStringLiteral("RSPOLYRI_F"), QStringLiteral("A"));
    }
}

void WDTAOBJVERWDARSTRSPOLY::PBLTYPSW() {
    const QString choice = tessarin::editor::chooseLineType(this, lineTypes());
    // An empty choice writes nothing. The edit takes the new text only when putField reports
    // success, so it never shows a type the record did not accept.
    if (!choice.isEmpty() && putField(QStringLiteral("RSPOLYLT"), choice)) {
        RSPOLYLT->setText(choice);
    }
}

void WDTAOBJVERWDARSTRSPOLY::PBLTYP_F() {
    const QString choice = tessarin::editor::chooseLineType(this, lineTypes());
    if (!choice.isEmpty() && putField(QStringLiteral("RSPOLYLT_F"), choice)) {
        RSPOLYLT_F->setText(choice);
    }
}

} // namespace tessarin::editor
