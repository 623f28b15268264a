/*
 * Builds the general settings page: it reads three flags and the font choice from the shared
 * `ExtrasContext`, shows them in check boxes and a radio group, and writes them back in `Save`.
 * Each radio button carries a "value" property of "1", "2" or "3". `radioValue_` mirrors the
 * chosen button and decides whether the font button is enabled. Every click on the page's buttons
 * goes through `ButtonClick`, which emits `changed`. The custom font is the one value written at
 * once by `PBFONT`, outside `Save`.
 */
#include "settings/wdlg_extras_allgemein.h"

#include "settings/extras_context.h"
#include "settings/extras_values.h"
#include "settings/general_settings.h"

#include "fennick/font_registry.h"
#include "gui/message_service.h"
#include "registry/class_registry.h"

namespace tessarin::settings {

namespace {
const QString kSampleText = QStringLiteral("Beispieltext");
} // namespace

wdlgExtrasAllgemein::wdlgExtrasAllgemein(QWidget* owner, ExtrasContext& context, int /*id*/)
    : fennick::MyDialogWindow(owner, QStringLiteral("wdlgExtrasAllgemein_PX"), false), context_(context) {
    setupUi(this);
    BecomePage();
    // The "value" properties must be set before `readValues`, because `setRBGSCHRIFTART` compares
    // each button's property with the stored text; without them no button would be checked.
    RDBWINDOWS->setProperty("value", QStringLiteral("1"));
    RDBKARDUNE->setProperty("value", QStringLiteral("2"));
    RDBANDERE->setProperty("value", QStringLiteral("3"));

    // Must run before `CHKPBFONT`, which reads the `radioValue_` that this call sets; a stored "3"
    // thus opens the page with the font button enabled.
    readValues();
    prepareSamples();
    CHKPBFONT();

    // `PBFONT` is qualified because the member function of the same name hides the inherited
    // control pointer.
    const QList<QAbstractButton*> buttons{CHKB_CONFIRMCLOSE,
                                          CHKB_SIZE,
                                          CHKCLOSEACAD,
                                          RDBWINDOWS,
                                          RDBKARDUNE,
                                          RDBANDERE,
                                          Ui::wdlgExtrasAllgemein_PX::PBFONT};
    for (QAbstractButton* button : buttons) {
        // Connected only after the values are read, and to `clicked`, which `setChecked` does not
        // emit, so filling the page does not mark the dialog as changed.
        connect(button, &QAbstractButton::clicked, this, [this, button] { ButtonClick(button); });
    }
}

void wdlgExtrasAllgemein::readValues() {
    const GeneralSettings shown = readGeneralSettings(context_);
    CHKB_CONFIRMCLOSE->setChecked(shown.flags.confirmEnd);
    CHKB_SIZE->setChecked(shown.flags.keepGeometry);
    CHKCLOSEACAD->setChecked(shown.flags.confirmCadEnd);
    setRBGSCHRIFTART(radioValueFrom(shown.fontChoice));
}

void wdlgExtrasAllgemein::prepareSamples() {
    // The "Andere" sample shows the stored edit font, with the page's own font passed as the last
    // argument.
    SLEANDERE->setFont(fennick::FontGetReg(context_.Registry(), kEditFont.key(), kEditFont.name(), font()));
    QFont courier(QStringLiteral("Courier"));
    // The typewriter hint lets font matching pick a monospace face where no "Courier" is
    // installed; the "Windows" sample keeps its designer font.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(10);
    SLEKARDUNE->setFont(courier);
    for (QLineEdit* sample : {SLEWINDOWS, SLEKARDUNE, SLEANDERE}) {
        sample->setText(kSampleText);
    }
}

QString wdlgExtrasAllgemein::radioValueFrom(const QString& stored) {
    const QString one = QStringLiteral("1");
    // `compare` is a plain code-unit order: "" and "0" sort below "1" and give "1", "2" gives "2",
    // and "10" sorts above "1" and is kept, so no button gets checked.
    return QString::compare(stored, one) > 0 ? stored : one;
}

void wdlgExtrasAllgemein::setRBGSCHRIFTART(const QString& value) {
    // The value is kept even when no button matches it, so that `Save` writes such a text back
    // unchanged.
    radioValue_ = value;
    for (QRadioButton* radio : {RDBWINDOWS, RDBKARDUNE, RDBANDERE}) {
        // Exclusive buttons cannot all be cleared one by one.
        radio->setAutoExclusive(false);
        radio->setChecked(radio->property("value").toString() == value);
        // Exclusivity is switched back on for each button straight away, so user clicks still
        // uncheck the other buttons.
        radio->setAutoExclusive(true);
    }
}

void wdlgExtrasAllgemein::CHKPBFONT() {
    Ui::wdlgExtrasAllgemein_PX::PBFONT->setEnabled(radioValue_ == QStringLiteral("3"));
}

void wdlgExtrasAllgemein::ButtonClick(QAbstractButton* control) {
    // Check box clicks pass through both tests and only emit `changed`.
    if (control == Ui::wdlgExtrasAllgemein_PX::PBFONT) {
        // The font is chosen and written before `changed` is emitted below.
        PBFONT();
    }
    if (control == RDBWINDOWS || control == RDBKARDUNE || control == RDBANDERE) {
        // Replaces any unmatched value read at start, such as "10", with the clicked button's "1",
        // "2" or "3".
        radioValue_ = control->property("value").toString();
        CHKPBFONT();
    }
    emit changed();
}

void wdlgExtrasAllgemein::PBFONT() {
    // The dialog starts from the sample's current font and has the page as its parent; an empty
    // result means it was dismissed, and then nothing changes.
    const std::optional<QFont> chosen = gui::MessageService::instance().chooseFont(SLEANDERE->font(), this);
    if (!chosen) {
        return;
    }
    // Written at once: neither "OK" nor "Abbrechen" of the dialog decides it.
    // A failed write is silent: the status stays in the registry object's
    // LastError.
    fennick::FontWriteReg(context_.Registry(), kEditFont.key(), kEditFont.name(), kEditFontDescription,
                          *chosen);
    // The sample takes the chosen font whatever the registry write returned.
    SLEANDERE->setFont(*chosen);
}

void wdlgExtrasAllgemein::Save() {
    // Flags are stored as 0 or 1, while the font choice is stored as text; the font itself is not
    // written here.
    context_.write(kConfirmClose, CHKB_CONFIRMCLOSE->isChecked() ? 1 : 0);
    context_.write(kKeepSize, CHKB_SIZE->isChecked() ? 1 : 0);
    context_.write(kConfirmCloseAcad, CHKCLOSEACAD->isChecked() ? 1 : 0);
    context_.write(kEditFontChoice, radioValue_);
}

} // namespace tessarin::settings
