/*
 * The topology page: three radio buttons for area, line and point that carry 1, 2 and 3 in
 * topology_, plus a symbol checkbox. readUnboundValues loads FLAECHE and MITSYMB from the server.
 * CHKCONTROLS enables the controls according to the shared state's NTOPO. BUTTONCLICK writes each
 * choice back to the record and the state, and when the symbol box changes it notifies the fourth
 * page in the editor's list.
 */
#include "editor/pages/wdta_obj_verw_art.h"

#include "editor/editor_pictures.h"
#include "editor/pages/area_modes.h"
#include "editor/wdta_obj_verw.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

WDTAOBJVERWART::WDTAOBJVERWART(QWidget* owner) : EditorPage(owner, QStringLiteral("WDTAOBJVERWART_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWART"));
    RDBFLAECHE->setIcon(tessarin::editor::editorBitmap(QStringLiteral("BMPOVFLAECHE1"), devicePixelRatioF()));
    RDBLINIE->setIcon(tessarin::editor::editorBitmap(QStringLiteral("BMPOBJVERWLINIE"), devicePixelRatioF()));
    RDBPUNKT->setIcon(tessarin::editor::editorIcon(QStringLiteral("ICOOBJVERWPUNKT")));
    // The values are ints, and sameValue compares numbers by value, so a numeric FLAECHE of 1 or
    // 1.0 selects the area button; a FLAECHE stored as text matches no button.
    topology_.fill({{RDBFLAECHE, 1}, {RDBLINIE, 2}, {RDBPUNKT, 3}});
    bindToOwner();
}

QAbstractButton* WDTAOBJVERWART::topologyButton(int topology) const {
    return topology_.buttonOf(topology);
}

void WDTAOBJVERWART::readUnboundValues() {
    const dbGeneralDBServer* server = Server();
    if (server == nullptr) {
        return;
    }
    const QVariant stored = server->FieldGet("FLAECHE");
    // A null field becomes 0, which no button carries, so no button is checked and the group keeps
    // 0 as its value.
    topology_.setValue(stored.isNull() ? QVariant(0) : stored);
    CHKSYMB->setChecked(server->FieldGet("MITSYMB").toString().trimmed() == QLatin1String("1"));
    // The symbol box is enabled only when the stored FLAECHE is 1 and the group also reads 1.
    setSymbolBoxEnabled(stored.toInt() == 1 && topology() == 1);
}

void WDTAOBJVERWART::CHKCONTROLS() {
    const EditorState* current = state();
    // With no state, or NTOPO at NoTopology (a chapter or no current record), every control is
    // disabled.
    if (current == nullptr || current->NTOPO == EditorState::NoTopology) {
        DISABLECONTROLS();
        return;
    }
    ENABLECONTROLS();
    setSymbolBoxEnabled(topology() == 1);
}

void WDTAOBJVERWART::setSymbolBoxEnabled(bool enabled) {
    // setEnabled is called only when the state actually changes.
    if (CHKSYMB->isEnabled() != enabled) {
        CHKSYMB->setEnabled(enabled);
    }
}

fennick::MyDataWindow* WDTAOBJVERWART::symbolPage() const {
    const auto* editor = qobject_cast<const WDTAOBJVERW*>(owner());
    if (editor == nullptr || editor->Pages() == nullptr) {
        return nullptr;
    }
    // value(3) is the fourth page in tab order, or null when there are fewer pages.
    return editor->Pages()->ATABS().value(3);
}

void WDTAOBJVERWART::BUTTONCLICK(QObject* control) {
    EditorPage::BUTTONCLICK(control);
    EditorState* current = state();
    if (control == CHKSYMB) {
        const bool ticked = CHKSYMB->isChecked();
        // "1" and "0" match the exact "1" test that derive and readUnboundValues apply to MITSYMB.
        putField(QStringLiteral("MITSYMB"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
        if (current != nullptr) {
            current->LNOSYMBOL = !ticked;
        }
        if (fennick::MyDataWindow* page = symbolPage()) {
            page->NOTIFY(ValueChanged);
        }
        return;
    }
    // A click on any other control ends here, after the base class has handled it.
    if (!topology_.contains(control)) {
        return;
    }
    const int chosen = topology();
    // The state first: writing the field lets every page check its controls.
    if (current != nullptr) {
        current->NTOPO = chosen;
    }
    putField(QStringLiteral("FLAECHE"), chosen);
    setSymbolBoxEnabled(chosen == 1);
    // A point always gets "PUNKT" as its mode; a line, topology 2, keeps its MODE.
    if (chosen == 3) {
        putField(QStringLiteral("MODE"), tessarin::editor::pointMode());
    } else if (chosen == 1 && Server() != nullptr &&
               !tessarin::editor::isAreaMode(Server()->FieldGet("MODE").toString())) {
        // A point's or a line's mode means nothing to an area: it starts
        // with the plainest representation until one is chosen.
        if (putField(QStringLiteral("MODE"), tessarin::editor::defaultAreaMode()) && current != nullptr) {
            // The flags change only when putField succeeds, so the state and the record agree.
            tessarin::editor::setAreaFlags(*current, tessarin::editor::defaultAreaMode());
        }
    }
}

} // namespace tessarin::editor
