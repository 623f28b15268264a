/*
 * Collects the name of a new drawing and the template file to build it from, and hands both to the
 * owner widget. The constructor wires the form's buttons and fields, fills the template from a
 * setting or else from the INI, then sets the control states once. While the dialog is open, the
 * field signals keep OK enabled only for a non-empty name, and the ignore box enabled only for a
 * non-empty template. PB_OK checks the name, writes CZEICHNUNG and LPROTOTYP on the parent, and
 * drops a template that does not exist before ending with OkResult. PB_ABBRUCH and reject only
 * empty CZEICHNUNG before ending with CancelResult.
 */
#include "projects/drawings/wdlg_acad_start.h"

#include "base/file_name_length.h"
#include "cadlink/link_settings.h"
#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "harrowin/table_text.h"
#include "projects/drawings/drawing_records.h"
#include "settings/extras_values.h"

#include <QFileInfo>

using tessarin::gui::MessageService;

namespace tessarin::drawings {

namespace {

// The drawing table keeps a drawing's changes under its file name, and the
// CAD program makes the file: "" when both can hold the name, else the
// refusal naming the letter, or the length and the limit, that applies
// first.
QString drawingNameRefusal(const QString& fileName) {
    // The same subject names the name in either refusal, so the box reads alike whichever check
    // fails.
    const QString subject = QStringLiteral("Der Zeichnungsname");
    const QString refusal =
        tessarin::harrowin::unstorableTextRefusal({{subject, fileName, kDrawingNameWidth}});
    // The table-text check runs first, and the file-name length is checked only when it has no
    // objection, so at most one refusal comes back.
    return refusal.isEmpty() ? tessarin::base::fileNameLengthRefusal(subject, fileName) : refusal;
}

} // namespace

WDLGACADSTART::WDLGACADSTART(QWidget* owner)
    : tessarin::fennick::MyDialogWindow(owner, QStringLiteral("wdlgACADStart_PX"), true) {
    setupUi(this);
    setObjectName(QStringLiteral("WDLGACADSTART"));
    // The qualification is needed because the slots PB_OK, PB_ABBRUCH and PB_PROTOTYP share their
    // names with the form's button members; unqualified, the names would mean the member
    // functions.
    connect(Ui::WDLGACADSTART_PX::PB_OK, &QPushButton::clicked, this, &WDLGACADSTART::PB_OK);
    connect(Ui::WDLGACADSTART_PX::PB_ABBRUCH, &QPushButton::clicked, this, &WDLGACADSTART::PB_ABBRUCH);
    connect(Ui::WDLGACADSTART_PX::PB_PROTOTYP, &QPushButton::clicked, this, &WDLGACADSTART::PB_PROTOTYP);
    connect(SLE_ZEICHNUNGSNAME, &QLineEdit::textChanged, this, &WDLGACADSTART::nameChanged);
    connect(SLE_PROTOTYP, &QLineEdit::textChanged, this, &WDLGACADSTART::templateChanged);
    connect(CHKB_PROTOTYP, &QCheckBox::clicked, this, &WDLGACADSTART::ignoreClicked);

    // An empty setting counts as unset, so the INI value is used; if that is empty too, the
    // template stays empty.
    QString configured = tessarin::settings::kPrototyp.value();
    if (configured.isEmpty()) {
        configured = tessarin::cadlink::iniValue(tessarin::settings::kIniPrototyp);
    }
    setPROTOTYP(configured);
    // setText emits textChanged only when the text changes, so an empty template on an empty field
    // would leave the ignore box unset; this call and nameChanged() set both states from the
    // start.
    templateChanged();
    nameChanged();
    // The size is fixed before Center() so the centring uses the final size.
    adjustSize();
    Center();
}

QString WDLGACADSTART::ZEICHNUNGSNAME() const {
    return SLE_ZEICHNUNGSNAME->text();
}

void WDLGACADSTART::setZEICHNUNGSNAME(const QString& name) {
    SLE_ZEICHNUNGSNAME->setText(name);
    // The name given is a suggestion: what the user types replaces it.
    SLE_ZEICHNUNGSNAME->selectAll();
}

QString WDLGACADSTART::PROTOTYP() const {
    return SLE_PROTOTYP->text();
}

void WDLGACADSTART::setPROTOTYP(const QString& templateFile) {
    SLE_PROTOTYP->setText(templateFile);
    // A long path shows its beginning, where its folder is told.
    SLE_PROTOTYP->setCursorPosition(0);
}

void WDLGACADSTART::nameChanged() {
    // Only emptiness counts: a name of spaces enables OK and is then judged by the checks in
    // PB_OK.
    OkButton()->setEnabled(!SLE_ZEICHNUNGSNAME->text().isEmpty());
}

void WDLGACADSTART::templateChanged() {
    CHKB_PROTOTYP->setEnabled(!SLE_PROTOTYP->text().isEmpty());
}

void WDLGACADSTART::ignoreClicked() {
    // The box has already toggled when clicked is emitted, so this reads the new state: checked
    // disables both the template field and its chooser.
    const bool ignored = CHKB_PROTOTYP->isChecked();
    SLE_PROTOTYP->setEnabled(!ignored);
    ChooseButton()->setEnabled(!ignored);
}

void WDLGACADSTART::PB_PROTOTYP() {
    // The chooser gives "" on cancel, which empties the field and, through textChanged, disables
    // the ignore box.
    setPROTOTYP(GETACADPROTOTYP(this));
}

void WDLGACADSTART::PB_OK() {
    // An empty name cannot be confirmed, however the click arrives.
    if (SLE_ZEICHNUNGSNAME->text().isEmpty()) {
        return;
    }
    // The check runs on the file name, not the typed text: "Plan 2" is judged as "Plan 2.DWG".
    if (const QString refusal = drawingNameRefusal(drawingFileName(SLE_ZEICHNUNGSNAME->text()));
        !refusal.isEmpty()) {
        MessageService::instance().warning(QStringLiteral("Neue Zeichnung"), refusal, QMessageBox::Ok,
                                           QMessageBox::NoButton, this);
        SLE_ZEICHNUNGSNAME->setFocus();
        return;
    }
    // The owner's properties are written before the template check. LPROTOTYP is true whenever the
    // box is unchecked, even when the template is empty or is dropped below. Without a parent
    // nothing is written, but the dialog still ends.
    QObject* owner = parent();
    const bool ignored = CHKB_PROTOTYP->isChecked();
    if (owner != nullptr) {
        owner->setProperty("CZEICHNUNG", SLE_ZEICHNUNGSNAME->text());
        owner->setProperty("LPROTOTYP", !ignored);
    }
    // Trimming means " /weg/alt.dwt " is both checked and reported as "/weg/alt.dwt".
    const QString templateFile = PROTOTYP().trimmed();
    // An ignored or empty template is not checked, so neither gives a warning.
    if (!ignored && !templateFile.isEmpty() && !QFileInfo(templateFile).isFile()) {
        MessageService::instance().warning(
            QStringLiteral("Zeichnungsvorlagendatei"),
            QStringLiteral("Die eingestellte Zeichnungsvorlagendatei\r\n") + templateFile +
                QStringLiteral("\r\nexistiert nicht!\r\nIch starte die neue Zeichnung ohne "
                               "Zeichnungsvorlagendatei!"),
            QMessageBox::Ok, QMessageBox::NoButton, this);
        // The field is emptied so a caller reading PROTOTYP() after OK finds no template.
        setPROTOTYP(QString());
    }
    EndDialog(OkResult);
}

void WDLGACADSTART::PB_ABBRUCH() {
    // Only the name is cleared; LPROTOTYP keeps whatever value it had.
    if (QObject* owner = parent()) {
        owner->setProperty("CZEICHNUNG", QString());
    }
    EndDialog(CancelResult);
}

void WDLGACADSTART::reject() {
    // Closing the window or pressing Escape goes through reject, so it leaves the owner exactly as
    // "Abbrechen" does.
    PB_ABBRUCH();
}

QString drawingFileName(const QString& typed) {
    QString name = typed.trimmed();
    // The comparison ignores case. "plan.dwg" is kept as it is, "Plan 2 " becomes "Plan 2.DWG",
    // and a name shorter than four characters is compared whole by right(4).
    if (!name.right(4).toUpper().endsWith(QLatin1String(".DWG"))) {
        name += QStringLiteral(".DWG");
    }
    return name;
}

QString GETACADPROTOTYP(QWidget* owner) {
    // The start is the SYS folder followed by a "*.DWT" pattern, and the filter lists both cases
    // of the extension.
    return MessageService::instance().openFileName(
        QStringLiteral("Zeichnungsvorlagendatei suchen..."),
        tessarin::fennick::siblingFolder(QStringLiteral("SYS")) + QStringLiteral("*.DWT"),
        QStringLiteral("Zeichnungsvorlagendatei (*.DWT *.dwt)"), owner);
}

} // namespace tessarin::drawings
