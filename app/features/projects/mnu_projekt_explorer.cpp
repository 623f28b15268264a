/*
 * Builds the project explorer's context menu from three actions and a separator. Each action
 * carries a status tip, a command name and a numeric menu item id. The command name is how item()
 * finds an action again, and how the enable helpers switch open and delete together.
 */
#include "projects/mnu_projekt_explorer.h"

#include "fennick/menu_items.h"
#include "gui/command_dispatch.h"

namespace tessarin::projects {

namespace {

const QString kOpen = QStringLiteral("PROJEKTOEFFNEN");
const QString kDelete = QStringLiteral("PROJEKTLOESCHEN");

} // namespace

MNUPROJEKTEXPLORER::MNUPROJEKTEXPLORER(QWidget* parent) : QMenu(QStringLiteral("X"), parent) {
    const auto add = [this](int id, const QString& text, const QString& help, const QString& command) {
        QAction* action = addAction(text);
        action->setStatusTip(help);
        gui::setCommandName(action, command);
        fennick::SetMenuItemId(action, id);
    };
    // kOpen and kDelete are kept as constants because item() later looks these two actions up by
    // the same strings; the new-project command is never looked up.
    add(17718, QStringLiteral("Projekt &öffnen"), QStringLiteral("Markiertes Projekt öffnen"), kOpen);
    add(17719, QStringLiteral("Projekt &neu"), QStringLiteral("Neues Projekt erstellen"),
        QStringLiteral("DATEIPROJEKTNEU"));
    addSeparator();
    add(17721, QStringLiteral("Projekt &löschen"), QStringLiteral("Markiertes Projekt löschen"), kDelete);
}

QAction* MNUPROJEKTEXPLORER::item(const QString& command) const {
    // Linear search in menu order; the first action whose command name matches wins, and nullptr
    // comes back when none does.
    for (QAction* action : actions()) {
        if (gui::commandName(action) == command) {
            return action;
        }
    }
    return nullptr;
}

void MNUPROJEKTEXPLORER::setProjectCommandsEnabled(bool enabled) {
    item(kOpen)->setEnabled(enabled);
    item(kDelete)->setEnabled(enabled);
}

bool MNUPROJEKTEXPLORER::projectCommandsEnabled() const {
    // Reports enabled only when both project commands are enabled, so a mixed state reads as
    // false.
    return item(kOpen)->isEnabled() && item(kDelete)->isEnabled();
}

} // namespace tessarin::projects
