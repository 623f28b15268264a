/*
 * The page reaches the editor only through EditorContext::of on its owner, so each helper falls
 * back to nothing (no binding, null state, empty lists) when the owner is gone or is no editor.
 * NOTIFY passes the editor's codes on to the overridable hooks, and CHKCONTROLS turns the state's
 * NTOPO into enabling or disabling the controls.
 */
#include "editor/editor_page.h"

#include "gui/message_service.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

EditorPage::EditorPage(QWidget* owner, const QString& layoutName)
    : fennick::MyDataWindow(owner, layoutName, 0), owner_(owner) {}

void EditorPage::bindToOwner() {
    const EditorContext* editor = context();
    // Without an editor or its server the page stays unbound.
    if (editor != nullptr && editor->catalogueServer() != nullptr) {
        Use(editor->catalogueServer());
    }
}

EditorState* EditorPage::state() const {
    const EditorContext* editor = context();
    return editor != nullptr ? editor->editorState() : nullptr;
}

QStringList EditorPage::lineTypes() const {
    const EditorContext* editor = context();
    return editor != nullptr ? editor->lineTypes() : QStringList();
}

QStringList EditorPage::supportPath() const {
    const EditorContext* editor = context();
    return editor != nullptr ? editor->supportPath() : QStringList();
}

bool EditorPage::putField(const QString& field, const QVariant& value) {
    dbGeneralDBServer* server = Server();
    QString reason;
    // The checks run in order: no usable server, then a field the table lacks (FieldPos 0 or
    // less), then the write itself; only a refused write takes its reason from lastError. Each
    // failure shows one warning and answers false.
    if (server == nullptr || !server->Used()) {
        reason = QStringLiteral("Es ist kein Datensatz ausgewählt.");
    } else if (server->FieldPos(field) <= 0) {
        reason = QStringLiteral("Die Tabelle hat kein Feld %1.").arg(field);
    } else if (server->FieldPut(field, value)) {
        return true;
    } else {
        reason = server->lastError();
    }
    gui::MessageService::instance().warning(
        QStringLiteral("Festsetzung bearbeiten"),
        QStringLiteral("Der Wert für %1 konnte nicht übernommen werden.").arg(field) + QStringLiteral("\n") +
            reason,
        QMessageBox::Ok, QMessageBox::NoButton, this);
    return false;
}

bool EditorPage::NOTIFY(int kind, const QVariant& description) {
    // The periodic check is the editor's, not a change of the record: the
    // bound controls keep what the user is typing and has not left yet.
    const bool answer = kind == PeriodicCheck || fennick::MyDataWindow::NOTIFY(kind, description);
    switch (kind) {
    case RecordChanged:
        readUnboundValues();
        CHKCONTROLS();
        break;
    case PeriodicCheck:
        CHKCONTROLS();
        break;
    case ValueChanged:
        dependencyChanged();
        break;
    default:
        break;
    }
    return answer;
}

void EditorPage::CHKCONTROLS() {
    const EditorState* current = state();
    // A missing state counts the same as nothing to edit, so the controls are disabled.
    if (current == nullptr || current->NTOPO == EditorState::NoTopology) {
        DISABLECONTROLS();
    } else {
        ENABLECONTROLS();
    }
}

} // namespace tessarin::editor
