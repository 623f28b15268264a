/*
 * Deletes one project record after checks in a fixed order: blank name, project open in the main
 * window, the user's confirmation, opening the project table, finding the record and locking it.
 * Refusals the user must understand show a warning over the owner and return false; a blank name,
 * a cancelled question or a name no longer in the table return false silently.
 */
#include "projects/project_deletion.h"

#include "base/project_lookup.h"

#include "base/main_window.h"
#include "fennick/my_warning.h"
#include "gui/message_service.h"
#include "tables/pm_db.h"
#include "win/upper_name.h"

namespace tessarin::projects {

namespace {

const QString kCaption = QStringLiteral("Projekt löschen");

} // namespace

ProjectDeletion::ProjectDeletion(tessarin::base::MainWindow* mainWindow, QWidget* owner)
    : mainWindow_(mainWindow), owner_(owner) {}

// Shows the warning and returns false, so each refusal in deleteProject is a single return
// statement.
bool ProjectDeletion::refuse(const QString& text) {
    gui::MessageService::instance().warning(kCaption, text, QMessageBox::Ok, QMessageBox::NoButton, owner_);
    return false;
}

bool ProjectDeletion::deleteProject(const QString& name) {
    const QString project = name.trimmed();
    if (project.isEmpty()) {
        return false;
    }
    // The open check and the seek both use the upper-cased name, so "Alpha" and "ALPHA" name the
    // same project.
    if (mainWindow_ != nullptr && mainWindow_->ISOPENPROJEKT(win::upperName(project))) {
        return refuse(QStringLiteral("Ein geöffnetes Projekt kann nicht gelöscht werden!"));
    }
    if (fennick::MYWARNING(owner_, kCaption,
                           QStringLiteral("Wollen Sie das Projekt ") + project +
                               QStringLiteral(" wirklich löschen?"))
            .Show() != fennick::MYWARNING::IDYES) {
        return false;
    }
    tables::PM_DB table;
    if (!table.Used() || !table.SetOrder(QStringLiteral("PROJEKTE"))) {
        return refuse(QStringLiteral("Die Projekttabelle kann nicht geöffnet werden."));
    }
    if (!base::seekProject(table, win::upperName(project))) {
        return false;
    }
    // The record number is taken before locking, so the same record is unlocked afterwards whether
    // or not the delete succeeded.
    const long record = table.RecNo();
    if (!table.RLock(record)) {
        return refuse(QStringLiteral("Das Projekt ") + project +
                      QStringLiteral(" wird gerade an einem anderen Arbeitsplatz bearbeitet und kann jetzt "
                                     "nicht gelöscht werden."));
    }
    // Commit runs only when Delete succeeded; the lock is released in either case before the
    // result is judged.
    const bool deleted = table.Delete() && table.Commit();
    table.Unlock(record);
    if (!deleted) {
        return refuse(QStringLiteral("Das Projekt ") + project +
                      QStringLiteral(" konnte nicht gelöscht werden."));
    }
    // Only a successful deletion marks the project list as changed.
    if (mainWindow_ != nullptr) {
        mainWindow_->setPROJEKTCHANGED(true);
    }
    return true;
}

} // namespace tessarin::projects
