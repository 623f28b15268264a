/*
 * Base for the editor's tab pages: a data window that reaches its server and editor state through
 * the owning editor's SERVER and STATE properties and reacts to record, timer and value
 * notifications.
 */
#include "editor/editor_page.h"

namespace tessarin::editor {

EditorPage::EditorPage(QWidget* owner, const QString& layoutName)
    : MyDataWindow(owner, layoutName, 0), owner_(owner) {}

void EditorPage::bindToOwner() {
    if (owner_ == nullptr) {
        return;
    }
    // A missing or null SERVER property leaves the page unbound.
    auto* server = owner_->property("SERVER").value<dbGeneralDBServer*>();
    if (server != nullptr) {
        Use(server);
    }
}

EditorState* EditorPage::state() const {
    return owner_ != nullptr ? owner_->property("STATE").value<EditorState*>() : nullptr;
}

bool EditorPage::NOTIFY(int kind, const QVariant& description) {
    // The base class handles the notification first, and its answer is returned unchanged.
    const bool answer = MyDataWindow::NOTIFY(kind, description);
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
    // Without an editor state, or with NTOPO at NoTopology, every control is disabled.
    if (current == nullptr || current->NTOPO == EditorState::NoTopology) {
        DISABLECONTROLS();
    } else {
        ENABLECONTROLS();
    }
}

} // namespace tessarin::editor
