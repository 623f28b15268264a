#include "fennick/save_question.h"

#include "gui/message_service.h"

namespace tessarin::fennick {

SaveAnswer askToSaveChanges(const QString& caption, QWidget* owner) {
    switch (tessarin::gui::MessageService::instance().question(
        caption, QStringLiteral("Soll ich die geänderten Daten speichern?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, owner)) {
    case QMessageBox::Yes:
        return SaveAnswer::Save;
    case QMessageBox::No:
        return SaveAnswer::Drop;
    default:
        // Cancel, Escape, and a box that a quit request ended.
        return SaveAnswer::Keep;
    }
}

} // namespace tessarin::fennick
