/*
 * Sets up the offset-polyline page and enables each version's group from the editor state. A group
 * is enabled for an area whose version is drawn as an offset polyline or boundary signature. Each
 * time the page is shown, the black-and-white distance edit takes the focus.
 */
#include "editor/pages/wdta_obj_verw_vp.h"

#include <QShowEvent>
#include <QTimer>

namespace tessarin::editor {

WDTAOBJVERWVP::WDTAOBJVERWVP(QWidget* owner) : EditorPage(owner, QStringLiteral("WDTAOBJVERWVP_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWVP"));
    CHKDUMMY->setEnabled(false);
    CHKDUMMY->hide();
    bindToOwner();
}

void WDTAOBJVERWVP::showEvent(QShowEvent* event) {
    EditorPage::showEvent(event);
    // After the editor has brought the page up to date: a control that is
    // still disabled while the page is being shown cannot take the focus.
    QTimer::singleShot(0, RS_VSZP2, [edit = RS_VSZP2] { edit->setFocus(); });
}

void WDTAOBJVERWVP::CHKCONTROLS() {
    const EditorState* current = state();
    const int topology = current != nullptr ? current->NTOPO : EditorState::NoTopology;
    if (topology == EditorState::NoTopology) {
        DISABLECONTROLS();
    }
    // current is only read when area is true, which needs a state; with no topology, both groups
    // end disabled.
    const bool area = topology == 1;
    const bool blackAndWhite = area && (current->LSWPO || current->LSWUS);
    const bool colour = area && (current->LFARBPO || current->LFARBUS);
    for (QWidget* control :
         {static_cast<QWidget*>(GRB5), static_cast<QWidget*>(TXTVERSATZ1), static_cast<QWidget*>(RS_VSZP2),
          static_cast<QWidget*>(TXTBREITE1), static_cast<QWidget*>(RS_PW_2)}) {
        control->setEnabled(blackAndWhite);
    }
    for (QWidget* control :
         {static_cast<QWidget*>(GRB4), static_cast<QWidget*>(TXTVERSATZF), static_cast<QWidget*>(RS_VSZP1),
          static_cast<QWidget*>(TXTBREITEF), static_cast<QWidget*>(RS_PW_1)}) {
        control->setEnabled(colour);
    }
}

} // namespace tessarin::editor
