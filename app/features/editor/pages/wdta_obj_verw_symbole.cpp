#include "editor/pages/wdta_obj_verw_symbole.h"

#include "editor/styles/block_choice.h"
#include "fennick/field_write.h"

#include <QLineEdit>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

namespace {

void enableAll(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls) {
        control->setEnabled(enabled);
    }
}

} // namespace

WDTAOBJVERWSYMBOLE::WDTAOBJVERWSYMBOLE(QWidget* owner, int)
    : EditorPage(owner, QStringLiteral("WDTAOBJVERWSYMBOLE_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWSYMBOLE"));
    bindToOwner();

    preview_.INITAUTOOBJECT(OCXPREVIEW);
    preview_.ALLOWSCALE(true);
    // The name edit and the angle box stand for SYMB and S_WIN; they write
    // what the user types or picks, never what the page shows. The edit
    // reaches EDITCHANGE as every edit of the window does; the angle box's
    // own edit is connected here. The angle is stored exactly as typed, so
    // the box completes nothing the user did not type.
    CMBWINKEL->setCompleter(nullptr);
    connect(CMBWINKEL->lineEdit(), &QLineEdit::textEdited, this, [this] { EDITCHANGE(CMBWINKEL); });
    connect(CMBWINKEL, &QComboBox::activated, this, [this] { LISTBOXSELECT(CMBWINKEL); });

    SLESYMB->setText(fieldText("SYMB"));
    CHKSYMBOL->hide();
    CHKSYMBOL->setEnabled(false);
    CHKSYMBOL->setChecked(fieldText("MITSYMB") == QLatin1String("1"));
    CHKMASSSTAB->setChecked(fieldText("M_SCAL") == QLatin1String("1"));
    CMBWINKEL->FILLWINKEL(15);
    showAngle(false);
    FTBILD->hide();
    FTBILD->setEnabled(false);
}

dbGeneralDBServer* WDTAOBJVERWSYMBOLE::record() const {
    dbGeneralDBServer* server = Server();
    return server != nullptr && server->Used() && !server->Eof() ? server : nullptr;
}

QString WDTAOBJVERWSYMBOLE::fieldText(const char* field) const {
    const dbGeneralDBServer* server = record();
    if (server == nullptr) {
        return {};
    }
    QString text = server->FieldGet(field).toString();
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

void WDTAOBJVERWSYMBOLE::put(const char* field, const QString& value) {
    if (dbGeneralDBServer* server = record()) {
        tessarin::fennick::putField(*server, QString::fromLatin1(field), value, this);
    }
}

void WDTAOBJVERWSYMBOLE::showAngle(bool enableBox) {
    const QString angle = fieldText("S_WIN");
    const bool onScreen = pickedOnScreen(angle);
    if (onScreen) {
        CMBWINKEL->setEnabled(false);
        CMBWINKEL->setEditText(QString());
    } else {
        if (enableBox) {
            CMBWINKEL->setEnabled(true);
        }
        CMBWINKEL->setEditText(angle);
    }
    CHKGUMMI->setChecked(onScreen);
}

void WDTAOBJVERWSYMBOLE::readUnboundValues() {
    SLESYMB->setText(fieldText("SYMB"));
    CHKSYMBOL->setChecked(fieldText("MITSYMB") == QLatin1String("1"));
    CHKEINFUEGEN->setChecked(fieldText("MITDLG") == QLatin1String("0"));
    CHKTEXT->setChecked(fieldText("MITTBOX") == QLatin1String("1"));
    CHKMASSSTAB->setChecked(fieldText("M_SCAL") == QLatin1String("1"));
    showAngle(true);
    SHOWVORANSICHT();
}

void WDTAOBJVERWSYMBOLE::TOGGLECONTROLS() {
    const tessarin::editor::EditorState* current = state();
    if (current == nullptr) {
        DISABLECONTROLS();
        return;
    }
    // Whether the designation has a symbol is the current record's, as the
    // editor keeps it; the hidden box may still show the record read last.
    const SymbolEnabling enabling = tessarin::editor::symbolEnabling(
        current->NTOPO, !current->LNOSYMBOL, CHKGUMMI->isChecked(), CHKMASSSTAB->isChecked());
    if (!enabling.block) {
        DISABLECONTROLS();
        return;
    }
    enableAll({TXTSYMBOL, SLESYMB, Ui::WDTAOBJVERWSYMBOLE_PX::PBSUCHEDWG, OCXPREVIEW}, enabling.block);
    enableAll({GBOPTION, CHKEINFUEGEN, CHKTEXT}, enabling.options);
    enableAll({GBWINKEL, CHKGUMMI}, enabling.angleFrame);
    enableAll({TXTWINKEL, CMBWINKEL}, enabling.angle);
    enableAll({GRBSKALIERUNG, CHKMASSSTAB}, enabling.scaleFrame);
    enableAll({TXT1, TXTY, S_X_FACT, S_Y_FACT}, enabling.factors);
}

void WDTAOBJVERWSYMBOLE::BUTTONCLICK(QObject* control) {
    EditorPage::BUTTONCLICK(control);
    if (control == CHKEINFUEGEN) {
        put("MITDLG", CHKEINFUEGEN->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    } else if (control == CHKTEXT) {
        put("MITTBOX", CHKTEXT->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (control == CHKGUMMI) {
        // The angle chosen before is not kept.
        const bool onScreen = CHKGUMMI->isChecked();
        put("S_WIN", onScreen ? QStringLiteral("pause") : QStringLiteral("0"));
        CMBWINKEL->setEditText(onScreen ? QString() : QStringLiteral("0"));
        enableAll({CMBWINKEL, TXTWINKEL}, !onScreen);
    } else if (control == CHKMASSSTAB) {
        const bool scaled = CHKMASSSTAB->isChecked();
        put("M_SCAL", scaled ? QStringLiteral("1") : QStringLiteral("0"));
        enableAll({TXT1, TXTY, S_X_FACT, S_Y_FACT}, !scaled);
    }
}

void WDTAOBJVERWSYMBOLE::writeAngle(const QString& text) {
    put("S_WIN", text.trimmed());
}

void WDTAOBJVERWSYMBOLE::EDITCHANGE(QObject* control) {
    EditorPage::EDITCHANGE(control);
    if (control == CMBWINKEL) {
        writeAngle(CMBWINKEL->currentText());
    } else if (control == SLESYMB) {
        // Typed block names reach the record as a bound edit's text does.
        put("SYMB", SLESYMB->text());
    }
}

void WDTAOBJVERWSYMBOLE::LISTBOXSELECT(QObject* control) {
    if (control == CMBWINKEL) {
        writeAngle(CMBWINKEL->currentText());
    }
}

void WDTAOBJVERWSYMBOLE::PBSUCHEDWG() {
    const QString choice = tessarin::editor::chooseBlock(this, supportPath());
    if (tessarin::editor::takeBlock(choice, SLESYMB, record(), QStringLiteral("SYMB"))) {
        SHOWVORANSICHT();
    }
}

void WDTAOBJVERWSYMBOLE::SHOWVORANSICHT() {
    const auto shown = tessarin::editor::symbolPreview(supportPath(), SLESYMB->text());
    FTBILD->setText(shown.path);
    // Showing a drawing takes no keyboard focus here, so the focus stays
    // where the user has it.
    preview_.DWGNAME(shown.found ? shown.path : QString());
    preview_.setToolTip(shown.toolTip);
}

} // namespace tessarin::editor
