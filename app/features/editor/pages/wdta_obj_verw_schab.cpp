#include "editor/pages/wdta_obj_verw_schab.h"

#include "editor/styles/block_choice.h"

WDTAOBJVERWSCHAB::WDTAOBJVERWSCHAB(QWidget* owner, int pageId, dbGeneralDBServer* server, const QVariant&)
    : MyDataWindow(owner, QStringLiteral("WDTAOBJVERWSCHAB_PX"), pageId), owner_(owner) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWSCHAB"));
    if (server == nullptr && owner != nullptr) {
        server = owner->property("SERVER").value<dbGeneralDBServer*>();
    }
    if (server != nullptr) {
        Use(server);
    }
}

void WDTAOBJVERWSCHAB::PBSUCHEDWG() {
    const QString choice =
        tessarin::editor_styles::chooseBlock(this, tessarin::editor_styles::supportPathOf(owner_));
    tessarin::editor_styles::takeBlock(choice, SCHAB_SYMB, Server(), QStringLiteral("SCHAB_SYMB"));
}
