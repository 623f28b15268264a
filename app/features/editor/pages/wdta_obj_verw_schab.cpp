/*
 * Builds the template page from its form and binds it to a record server, using the editor's
 * catalogue server when none is passed. The block search puts the chosen block into SCHAB_SYMB and
 * the record's SCHAB_SYMB field.
 */
#include "editor/pages/wdta_obj_verw_schab.h"

#include "editor/editor_context.h"
#include "editor/styles/block_choice.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

WDTAOBJVERWSCHAB::WDTAOBJVERWSCHAB(QWidget* owner, int pageId, dbGeneralDBServer* server, const QVariant&)
    : fennick::MyDataWindow(owner, QStringLiteral("WDTAOBJVERWSCHAB_PX"), pageId), owner_(owner) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWSCHAB"));
    // With neither a server nor an editor, the page stays unbound.
    if (const auto* editor = tessarin::editor::EditorContext::of(owner);
        server == nullptr && editor != nullptr) {
        server = editor->catalogueServer();
    }
    if (server != nullptr) {
        Use(server);
    }
}

void WDTAOBJVERWSCHAB::PBSUCHEDWG() {
    const auto* editor = tessarin::editor::EditorContext::of(owner_);
    const QString choice =
        tessarin::editor::chooseBlock(this, editor != nullptr ? editor->supportPath() : QStringList());
    tessarin::editor::takeBlock(choice, SCHAB_SYMB, Server(), QStringLiteral("SCHAB_SYMB"));
}

} // namespace tessarin::editor
