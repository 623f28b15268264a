/*
 * Builds a button box parented to the dialog: an OK accept button set as default and an Abbrechen
 * reject button, given the object names PBOK and PBABBRECHEN.
 */
#include "fennick/dialog_buttons.h"

#include <QPushButton>

namespace tessarin::fennick {

QDialogButtonBox* okCancelButtons(QWidget* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("PBOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("PBABBRECHEN"));
    return buttons;
}

} // namespace tessarin::fennick
