/*
 * Fills the contact box from makerContact: street and town in the address field, then telephone,
 * telefax, online service and e-mail one per line in the communication field. info sets the
 * caption when a title is given, runs the box modally and answers exec's result.
 */
#include "utility/wdlg_info.h"

#include "utility/maker_contact.h"

#include <QStringList>

wdlgInfo::wdlgInfo(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    setModal(true);
    const tessarin::utility::MakerContact& contact = tessarin::utility::makerContact();
    MLE_ADRESSE->setPlainText(contact.street + QLatin1Char('\n') + contact.town);
    MLE_KOMMUNIKATION->setPlainText(QStringList{
        QStringLiteral("Telefon: ") + contact.telephone, QStringLiteral("Telefax: ") + contact.fax,
        contact.onlineService, QStringLiteral("e-mail: ") + contact.email}
                                        .join(QLatin1Char('\n')));
    connect(PUSHBUTTON1, &QPushButton::clicked, this, &QDialog::accept);
}

int info(QWidget* owner, const QString& title) {
    wdlgInfo box(owner);
    if (!title.isEmpty()) {
        box.setWindowTitle(QStringLiteral("Über ") + title);
    }
    return box.exec();
}
