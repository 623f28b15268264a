#include "editor/pages/wdta_obj_verw_info.h"

#include <QShowEvent>
#include <QTimer>

namespace tessarin::editor {

WDTAOBJVERWINFO::WDTAOBJVERWINFO(QWidget* owner) : EditorPage(owner, QStringLiteral("WDTAOBJVERWINFO_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWINFO"));
    // The section headings stand out from the labels of the fields.
    for (QLabel* heading : {TXT4, TXT5, FTWERTE}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    CHKDUMMY->setEnabled(false);
    CHKDUMMY->hide();
    bindToOwner();
}

void WDTAOBJVERWINFO::showEvent(QShowEvent* event) {
    EditorPage::showEvent(event);
    // After the editor has brought the page up to date: a control that is
    // still disabled while the page is being shown cannot take the focus.
    QTimer::singleShot(0, RECHT, [edit = RECHT] { edit->setFocus(); });
}

} // namespace tessarin::editor
