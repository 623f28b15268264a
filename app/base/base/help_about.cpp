#include "base/help_about.h"

#include "base/shell_icons.h"
#include "base/version.h"

namespace tessarin::base {

HELPABOUT::HELPABOUT(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    ICON100->setPixmap(shellIcon(QStringLiteral("AAAAPPICO")).pixmap(48, 48));
    TEXT101->setText(QStringLiteral("Kardune Tessarin"));
    TEXT102->setText(versionLine());
    TEXT103->setText(QStringLiteral("Copyright © Ostrel"));
    connect(Ui::HELPABOUT_PX::PUSHBUTTON1, &QPushButton::clicked, this, &HELPABOUT::PUSHBUTTON1);
}

void HELPABOUT::PUSHBUTTON1() {
    accept();
}

} // namespace tessarin::base
