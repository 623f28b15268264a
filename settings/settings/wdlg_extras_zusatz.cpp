#include "settings/wdlg_extras_zusatz.h"

#include "settings/extras_context.h"
#include "settings/extras_values.h"
#include "settings/sucheexe.h"

namespace tessarin::settings {

namespace {
const QString kTessel = QStringLiteral("Tessel (CAD Raster PRO)");
const QString kAutodesk = QStringLiteral("Autodesk (CAD Overlay)");
} // namespace

wdlgExtrasZusatz::wdlgExtrasZusatz(QWidget* owner, ExtrasContext& context, int /*id*/)
    : fennick::MyDialogWindow(owner, QStringLiteral("wdlgExtrasZusatz_PX"), false), context_(context) {
    setupUi(this);
    BecomePage();
    readValues();

    connect(CBRASTER, &QComboBox::currentIndexChanged, this, [this] { ListBoxSelect(CBRASTER); });
    connect(CHKRASTER, &QCheckBox::clicked, this, [this] { ButtonClick(CHKRASTER); });
    for (QLineEdit* field : {SLERASTER, SLESICAD}) {
        connect(field, &QLineEdit::textChanged, this, [this, field] { EditChange(field); });
    }
    connect(Ui::wdlgExtrasZusatz_PX::PBRASTER, &QPushButton::clicked, this, &wdlgExtrasZusatz::PBRASTER);
    connect(Ui::wdlgExtrasZusatz_PX::PBSICAD, &QPushButton::clicked, this, &wdlgExtrasZusatz::PBSICAD);
}

const RegistrySetting<QString>* wdlgExtrasZusatz::pathSettingOf(int index) {
    switch (index) {
    case 0:
        return &kCadRaster;
    case 1:
        return &kCadOverlay;
    default:
        return nullptr;
    }
}

QString wdlgExtrasZusatz::storedPathOf(int index) const {
    const RegistrySetting<QString>* setting = pathSettingOf(index);
    return setting ? context_.read(*setting) : QString();
}

void wdlgExtrasZusatz::readValues() {
    CBRASTER->addItems({kTessel, kAutodesk});
    storedProgram_ = context_.read(kRasterprogramm);
    // Only an exact match chooses an item.
    CBRASTER->setCurrentIndex(storedProgram_ == kTessel ? 0 : storedProgram_ == kAutodesk ? 1 : -1);
    if (pathSettingOf(CBRASTER->currentIndex()) != nullptr) {
        SLERASTER->setText(storedPathOf(CBRASTER->currentIndex()));
    }
    SLESICAD->setText(context_.read(kSicad));
    CHKRASTER->setChecked(context_.read(kRasterladen) == 1);
}

void wdlgExtrasZusatz::ListBoxSelect(QComboBox* control) {
    emit changed();
    if (control == CBRASTER) {
        // The path of the program now chosen, as stored; a path typed for
        // the other one and not saved is dropped.
        SLERASTER->setText(storedPathOf(CBRASTER->currentIndex()));
    }
}

void wdlgExtrasZusatz::ButtonClick(QAbstractButton* control) {
    if (control == CHKRASTER) {
        emit changed();
    }
}

void wdlgExtrasZusatz::EditChange(QLineEdit* /*control*/) {
    emit changed();
}

void wdlgExtrasZusatz::PBRASTER() {
    if (const QString chosen = SUCHEEXE(this, QStringLiteral("CAD Raster")); !chosen.isEmpty()) {
        SLERASTER->setText(chosen);
    }
}

void wdlgExtrasZusatz::PBSICAD() {
    if (const QString chosen = SUCHEEXE(this, QStringLiteral("SICAD-Konvertierungsprogramm"));
        !chosen.isEmpty()) {
        SLESICAD->setText(chosen);
    }
}

void wdlgExtrasZusatz::Save() {
    const int chosen = CBRASTER->currentIndex();
    // With no item chosen the stored text stays as it was: it may name a
    // program in a spelling the list does not offer, which the program's
    // readers still recognise, and saving must not blank it.
    context_.write(kRasterprogramm, chosen < 0 ? storedProgram_ : CBRASTER->currentText());
    if (const RegistrySetting<QString>* path = pathSettingOf(chosen)) {
        context_.write(*path, SLERASTER->text());
    }
    context_.write(kSicad, SLESICAD->text());
    context_.write(kRasterladen, CHKRASTER->isChecked() ? 1 : 0);
}

} // namespace tessarin::settings
