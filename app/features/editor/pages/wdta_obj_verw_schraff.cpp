/*
 * Edits the hatch of a designation's two versions on a page bound to the owner's record. Each
 * version is a Version bundle: name edit, angle box, scale edit, three style buttons, record field
 * and the controls it disables. One set of methods therefore serves both versions. The style
 * buttons are unbound: readUnboundValues derives them from the pattern name, and a click rewrites
 * that name with the chosen style and writes it. A double-clicked pattern goes to the version
 * RBGMUSTER names. Previews are drawn through a hidden drawing control and shown from bitmaps
 * keyed by the record's CODE_NR.
 */
#include "editor/pages/wdta_obj_verw_schraff.h"

#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/link_settings.h"
#include "editor/styles/hatch_preview.h"
#include "fennick/field_write.h"
#include "fennick/str_arr.h"
#include "utility/outside_programs.h"

using tessarin::cadlink::ACADGETPROPERTY;
using tessarin::cadlink::CadProperty;
using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

namespace {

using SchraffLayout = Ui::WDTAOBJVERWSCHRAFF_PX;

// Step in degrees between the entries FILLWINKEL puts into both angle boxes.
constexpr int PageAngleStep = 15;

// Checks or releases one button of a set whose buttons exclude each other;
// releasing leaves the whole set released.
void pressButton(QRadioButton* button, bool pressed) {
    // An auto-exclusive button ignores being unchecked while it is the checked one, so exclusivity
    // is switched off around setChecked and then restored.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(pressed);
    button->setAutoExclusive(exclusive);
}

// The support path of the CAD program: asked from the program when it is
// attached, else (or when it does not answer) what its profile keeps in
// the registry, so that the list never waits for a program that is not there.
QStringList supportFolders() {
    const QVariant asked =
        cadlink::cadLink().cadProgramPresent ? ACADGETPROPERTY(CadProperty::SUPPORTPATH) : QVariant();
    // Only a QString answer counts; an empty QVariant, from an absent program or a non-string
    // reply, falls back to the registry path.
    const QString path =
        asked.metaType().id() == QMetaType::QString ? asked.toString() : cadlink::registrySupportPath();
    return fennick::StrArr(path, QStringLiteral(";")).AStrings();
}

// The style the black-and-white buttons show for a name: its own, or the
// outer style for a pattern name without one. The record keeps the name as
// it is until the user chooses a style.
HatchStyle shownBlackWhiteStyle(const QString& name) {
    // Example: a non-blank name with no style shows Outer; a blank name shows None, so no button
    // is pressed.
    const HatchStyle style = hatchStyleOf(name, true);
    return style == HatchStyle::None && !name.trimmed().isEmpty() ? HatchStyle::Outer : style;
}

} // namespace

WDTAOBJVERWSCHRAFF::WDTAOBJVERWSCHRAFF(QWidget* owner)
    : EditorPage(owner, QStringLiteral("WDTAOBJVERWSCHRAFF_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWSCHRAFF"));

    // Fields follow Version's order. The controls list includes the version's pick radio and
    // preview button, so a version that does not hatch can neither receive picks nor preview.
    blackWhite_ = {HPNAME,
                   HPANG,
                   HPSCALE,
                   RDBIGNORE,
                   RDBAUSSEN,
                   RDBNORMAL,
                   QStringLiteral("HPNAME"),
                   {RDBSW, GRBOPTIONENSW, TXTMUSTER, RDBIGNORE, RDBAUSSEN, RDBNORMAL, TXTWINKEL, TXTFAKTOR,
                    HPANG, SchraffLayout::PBPREVIEW, HPNAME, HPSCALE}};
    colour_ = {HPNAME_F,
               HPANG_F,
               HPSCALE_F,
               RDBIGNORE_F,
               RDBAUSSEN_F,
               RDBNORMAL_F,
               QStringLiteral("HPNAME_F"),
               {RDBFARBE, GRBOPTIONEN_F, FTMUSTER_F, RDBIGNORE_F, RDBAUSSEN_F, RDBNORMAL_F, TXTWINKEL_F,
                TXTFAKTOR_F, HPANG_F, SchraffLayout::PBPREVIEW_F, HPNAME_F, HPSCALE_F}};

    // The angle lists are filled before the page is bound, so that filling
    // them writes nothing into the record.
    HPANG->FILLWINKEL(PageAngleStep);
    HPANG_F->FILLWINKEL(PageAngleStep);
    // The preview areas ask for their file through these callbacks, so the bitmap follows
    // whichever record is current when they ask.
    SchraffLayout::SUBPREVIEW->setPictureFile([this] { return pictureOf(QStringLiteral("SW")); });
    SchraffLayout::SUBPREVIEW_F->setPictureFile([this] { return pictureOf(QStringLiteral("F")); });
    // Selecting a file only lists its patterns; a double-click on a pattern is what writes it into
    // the record.
    connect(LSTFILES, &QListWidget::currentItemChanged, this, [this] { LISTBOXSELECT(LSTFILES); });
    connect(LSTMUSTER, &QListWidget::itemDoubleClicked, this, [this] { LISTBOXCLICK(LSTMUSTER); });
    bindToOwner();

    // Filled after binding, so the style buttons reflect the name the bound edit now holds;
    // black-and-white starts as the pick target.
    FILLFILELIST();
    RBGMUSTER(QStringLiteral("1"));
    HPNAME->setEnabled(false);
    showStyle(blackWhite_, shownBlackWhiteStyle(HPNAME->text()));

    // previewControl_ drives OCXDWG1, which stays disabled and out of sight.
    previewControl_.INITAUTOOBJECT(OCXDWG1);
    OCXDWG1->setEnabled(false);
    OCXDWG1->hide();
    SchraffLayout::SUBPREVIEW->EXPOSE();
    SchraffLayout::SUBPREVIEW_F->EXPOSE();
}

editor::SUBPREVIEW* WDTAOBJVERWSCHRAFF::previewArea(bool blackWhite) const {
    return blackWhite ? SchraffLayout::SUBPREVIEW : SchraffLayout::SUBPREVIEW_F;
}

// An empty string when neither version radio is checked, which makes pattern picks do nothing.
QString WDTAOBJVERWSCHRAFF::RBGMUSTER() const {
    if (RDBSW->isChecked()) {
        return QStringLiteral("1");
    }
    return RDBFARBE->isChecked() ? QStringLiteral("2") : QString();
}

// Any other value leaves both radios as they are.
void WDTAOBJVERWSCHRAFF::RBGMUSTER(const QString& value) {
    if (value == QLatin1String("1")) {
        RDBSW->setChecked(true);
    } else if (value == QLatin1String("2")) {
        RDBFARBE->setChecked(true);
    }
}

// Empty with no server or past the last record, and pictureOf then gives no file; trailing blanks
// are cut from the code.
QString WDTAOBJVERWSCHRAFF::currentCode() const {
    const dbGeneralDBServer* server = Server();
    if (server == nullptr || server->Eof()) {
        return QString();
    }
    QString code = server->FieldGet("CODE_NR").toString();
    while (code.endsWith(u' ')) {
        code.chop(1);
    }
    return code;
}

QString WDTAOBJVERWSCHRAFF::pictureOf(const QString& version) const {
    const QString code = currentCode();
    return code.isEmpty() ? QString() : previewBitmapPath(code, version);
}

void WDTAOBJVERWSCHRAFF::writeField(const QString& field, const QString& value) {
    if (dbGeneralDBServer* server = Server()) {
        tessarin::fennick::putField(*server, field, value, this);
    }
}

// Each item keeps its folder in UserRole; LISTBOXSELECT puts that folder text directly before the
// name, adding no separator.
void WDTAOBJVERWSCHRAFF::FILLFILELIST() {
    LSTFILES->clear();
    for (const PatternFile& file : patternFiles(supportFolders())) {
        auto* item = new QListWidgetItem(file.name);
        item->setData(Qt::UserRole, file.folder);
        LSTFILES->addItem(item);
    }
    utility::FreeMemory();
}

// Each item shows the entry's text and keeps the pattern name in UserRole, which a double-click
// writes.
void WDTAOBJVERWSCHRAFF::READSCHRAFFMUSTER(const QString& fileName) {
    LSTMUSTER->clear();
    for (const PatternEntry& entry : readPatternFile(fileName)) {
        auto* item = new QListWidgetItem(entry.text);
        item->setData(Qt::UserRole, entry.name);
        LSTMUSTER->addItem(item);
    }
}

void WDTAOBJVERWSCHRAFF::LISTBOXSELECT(QObject* control) {
    if (control == LSTFILES && LSTFILES->currentItem() != nullptr) {
        const QListWidgetItem* item = LSTFILES->currentItem();
        READSCHRAFFMUSTER(item->data(Qt::UserRole).toString() + item->text());
    }
}

void WDTAOBJVERWSCHRAFF::LISTBOXCLICK(QObject* control) {
    if (control != LSTMUSTER || LSTMUSTER->currentItem() == nullptr) {
        return;
    }
    const QString target = RBGMUSTER();
    if (target != QLatin1String("1") && target != QLatin1String("2")) {
        return;
    }
    // The version is found from the checked radio, and blackWhite is told apart by comparing the
    // name edit with HPNAME.
    const Version& version = target == QLatin1String("1") ? blackWhite_ : colour_;
    // The new name keeps the style the version's buttons show, so a pick does not lose a chosen
    // style.
    const QString name = LSTMUSTER->currentItem()->data(Qt::UserRole).toString() +
                         styleSuffix(shownStyle(version.name == HPNAME));
    version.name->setText(name);
    writeField(version.field, name);
}

HatchStyle WDTAOBJVERWSCHRAFF::shownStyle(bool blackWhite) const {
    const Version& version = blackWhite ? blackWhite_ : colour_;
    // Ignore is checked before Outer and Normal, so it wins if more than one is somehow pressed.
    if (version.ignore->isChecked()) {
        return HatchStyle::Ignore;
    }
    if (version.outer->isChecked()) {
        return HatchStyle::Outer;
    }
    return version.normal->isChecked() ? HatchStyle::Normal : HatchStyle::None;
}

QRadioButton* WDTAOBJVERWSCHRAFF::styleButton(bool blackWhite, HatchStyle style) const {
    const Version& version = blackWhite ? blackWhite_ : colour_;
    switch (style) {
    case HatchStyle::Ignore:
        return version.ignore;
    case HatchStyle::Outer:
        return version.outer;
    case HatchStyle::Normal:
        return version.normal;
    case HatchStyle::None:
        break;
    }
    return nullptr;
}

// Every button is released first, so None, which has no button, ends with none pressed.
void WDTAOBJVERWSCHRAFF::showStyle(const Version& version, HatchStyle style) {
    for (QRadioButton* button : {version.ignore, version.outer, version.normal}) {
        pressButton(button, false);
    }
    // The halves are told apart by address, so the argument must be one of the two members, not a
    // copy.
    if (QRadioButton* button = styleButton(&version == &blackWhite_, style)) {
        pressButton(button, true);
    }
}

// withHatchStyle returns the current name rewritten for the chosen style; the edit and the record
// field both receive it.
void WDTAOBJVERWSCHRAFF::styleChosen(const Version& version, HatchStyle style) {
    const QString name = withHatchStyle(version.name->text(), style);
    // A style alone names no hatch: an empty name stays empty.
    if (name.isEmpty()) {
        return;
    }
    version.name->setText(name);
    writeField(version.field, name);
}

void WDTAOBJVERWSCHRAFF::BUTTONCLICK(QObject* control) {
    // The base handling runs first; the clicked control is then matched against the six style
    // buttons, and the first match rewrites that version's name.
    EditorPage::BUTTONCLICK(control);
    for (const Version* version : {&blackWhite_, &colour_}) {
        const bool blackWhite = version == &blackWhite_;
        for (const HatchStyle style : {HatchStyle::Ignore, HatchStyle::Outer, HatchStyle::Normal}) {
            if (control == styleButton(blackWhite, style)) {
                styleChosen(*version, style);
                return;
            }
        }
    }
}

void WDTAOBJVERWSCHRAFF::readUnboundValues() {
    // Without a bound record nothing is read, and the buttons keep what they showed.
    if (Server() == nullptr) {
        return;
    }
    showStyle(blackWhite_, shownBlackWhiteStyle(HPNAME->text()));
    // Unlike black-and-white, the colour name gets no Outer default, so a name without a style
    // shows no pressed button.
    showStyle(colour_, hatchStyleOf(HPNAME_F->text(), false));
    // Repainted so both previews show the newly read record's bitmaps.
    SchraffLayout::SUBPREVIEW->EXPOSE();
    SchraffLayout::SUBPREVIEW_F->EXPOSE();
}

void WDTAOBJVERWSCHRAFF::CHKCONTROLS() {
    const EditorState* current = state();
    // When versions.anything is false, including with no editor state, the whole page is disabled.
    const HatchVersions versions = current != nullptr ? hatchVersionsFor(*current) : HatchVersions{};
    if (!versions.anything) {
        DISABLECONTROLS();
        return;
    }
    // Everything is enabled first, then each version that does not hatch has its controls disabled
    // again.
    ENABLECONTROLS();
    // The hidden preview control only turns drawings into pictures.
    if (OCXDWG1 != nullptr) {
        OCXDWG1->setEnabled(false);
    }
    if (!versions.blackWhite) {
        for (QWidget* control : blackWhite_.controls) {
            control->setEnabled(false);
        }
    }
    if (!versions.colour) {
        for (QWidget* control : colour_.controls) {
            control->setEnabled(false);
        }
    }
}

void WDTAOBJVERWSCHRAFF::Show(int showState) {
    EditorPage::Show(showState);
    // Enabling is rechecked each time the page is shown, after the base class has shown it.
    CHKCONTROLS();
}

void WDTAOBJVERWSCHRAFF::DESTROY() {
    // The drawing control is reset before its widget is deleted, and the pointer is cleared so
    // CHKCONTROLS skips it.
    previewControl_ = controls::DWGCTRL();
    if (OCXDWG1 != nullptr) {
        OCXDWG1->deleteLater();
        OCXDWG1 = nullptr;
    }
    EditorPage::DESTROY();
}

void WDTAOBJVERWSCHRAFF::PBPREVIEW() {
    // Values are trimmed, and a preview area is repainted only when a picture was made.
    if (CREATEPREVIEW(HPNAME->text().trimmed(), HPSCALE->text().trimmed(), HPANG->currentText().trimmed(),
                      QStringLiteral("SW"))) {
        SchraffLayout::SUBPREVIEW->EXPOSE();
    }
}

void WDTAOBJVERWSCHRAFF::PBPREVIEW_F() {
    if (CREATEPREVIEW(HPNAME_F->text().trimmed(), HPSCALE_F->text().trimmed(),
                      HPANG_F->currentText().trimmed(), QStringLiteral("F"))) {
        SchraffLayout::SUBPREVIEW_F->EXPOSE();
    }
}

bool WDTAOBJVERWSCHRAFF::CREATEPREVIEW(const QString& name, const QString& scale, const QString& angle,
                                       const QString& version) {
    // Pictures are made for the record's code and the tag "SW" or "F", the same pair pictureOf
    // looks up.
    return createHatchPreview(this, previewControl_, currentCode(), name, scale, angle, version);
}

void WDTAOBJVERWSCHRAFF::PBVKGEN() {
    startHatchGenerator(this);
}

} // namespace tessarin::editor
