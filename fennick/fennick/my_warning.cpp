/*
 * Asks a Yes/No warning through the message service, with no default button, and maps the answer
 * to IDYES or IDNO.
 */
#include "fennick/my_warning.h"

#include "gui/message_service.h"

namespace tessarin::fennick {

MYWARNING::MYWARNING(QWidget* owner, const QString& caption, const QString& text)
    : owner_(owner), caption_(caption), text_(text) {}

int MYWARNING::Show() {
    const auto answer = tessarin::gui::MessageService::instance().warning(
        caption_, text_, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, owner_);
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

} // namespace tessarin::fennick
