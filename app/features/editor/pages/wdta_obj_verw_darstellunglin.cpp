/*
 * Edits how a line designation is drawn. One RadioButtonGroup holds the three line modes kept in
 * MODE, and another holds the double polyline's side kept in RSFP1VSZ; the colour half of the form
 * stays hidden. readUnboundValues loads the mode, the start block and the side, and sets LINIENTYP
 * under line topology. BUTTONCLICK switches the controls with TOGGLECONTROL, updates the preview
 * with SHOWBMP and writes MODE, RSFP1VSZ and LINIENTYP. CHKCONTROLS enables lineControls() only
 * for line topology, then narrows them to the current kind.
 */
#include "editor/pages/wdta_obj_verw_darstellunglin.h"

#include "editor/editor_pictures.h"
#include "editor/styles/wdlg_dwg_choice.h"

#include <memory>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

using LineLayout = Ui::WDTAOBJVERWDARSTELLUNGLIN_PX;

namespace {

// The order fixes modePosition and the kind numbers: "MARKI" is position 1 and kind 0, "MARKI2"
// position 2 and kind 1, "MARKI3" position 3 and kind 2.
const QStringList& lineModes() {
    static const QStringList modes{"MARKI", "MARKI2", "MARKI3"};
    return modes;
}

// This is the NTOPO value of a line, and the FLAECHE value under which SYMB is read as the start
// block.
constexpr int LineTopology = 2;

} // namespace

WDTAOBJVERWDARSTELLUNGLIN::WDTAOBJVERWDARSTELLUNGLIN(QWidget* owner)
    : EditorPage(owner, QStringLiteral("WDTAOBJVERWDARSTELLUNGLIN_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWDARSTELLUNGLIN"));
    LineLayout::PBNEHMEABLOCK->setIcon(
        tessarin::editor::editorBitmap(QStringLiteral("BMPARROWDOWN"), devicePixelRatioF()));
    lineMode_.fill({{RDBSWLINIE, lineModes().at(0)},
                    {RDBSWDOPPELPOLY, lineModes().at(1)},
                    {RDBSWPOLYBLOCK, lineModes().at(2)}});
    bindToOwner();

    for (QWidget* hidden : {static_cast<QWidget*>(FTRB), static_cast<QWidget*>(FTDB)}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    // One choice sets the line of both versions: the colour part stays
    // hidden and disabled for good.
    const QList<QWidget*> colourPart{RBGFARBE,
                                     FTLINIEF,
                                     BMPF,
                                     FTFVERSATZ,
                                     SLEFVERSATZ,
                                     FTFBREITE,
                                     SLEFBREITE,
                                     FTFABLOCK,
                                     SLEFABLOCK,
                                     LineLayout::PBFABLOCK,
                                     FTFEBLOCK,
                                     SLEFEBLOCK,
                                     LineLayout::PBFEBLOCK,
                                     RDBFKEINE,
                                     RDBFLINIE,
                                     RDBFDOPPELPOLY,
                                     RDBFPOLYBLOCK};
    for (QWidget* control : colourPart) {
        control->hide();
    }
    for (QWidget* control : colourPart) {
        control->setEnabled(false);
    }
    mode_ = Server() != nullptr ? Server()->FieldGet("MODE").toString() : QString();
    // Right is 1 and left is -1; these are the values written to RSFP1VSZ.
    side_.fill({{RDBVERSRECHTS, 1}, {RDBVERSLINKS, -1}});
    // Here MODE is compared untrimmed, so a padded mode shows no picture until readUnboundValues
    // trims it.
    SHOWBMP(mode_, Server() != nullptr ? Server()->FieldGet("RSFP1VSZ") : QVariant());
}

int WDTAOBJVERWDARSTELLUNGLIN::modePosition(const QString& mode) {
    // indexOf gives -1 for an unknown mode, so the result is 0; "MARKI2" gives 2.
    return static_cast<int>(lineModes().indexOf(mode)) + 1;
}

QList<QWidget*> WDTAOBJVERWDARSTELLUNGLIN::lineControls() const {
    // RBGSW comes first, and CHKCONTROLS reads its enabled state as that of the whole list.
    return {RBGSW,
            RDBSWLINIE,
            RDBSWDOPPELPOLY,
            RBGVERSATZ,
            FTSWVERSATZ,
            RSFP1ABR,
            FTSWBREITE,
            RSFP1BREIT,
            RDBVERSRECHTS,
            RDBVERSLINKS,
            RDBSWPOLYBLOCK,
            FTSWABLOCK,
            SLESWABLOCK,
            LineLayout::PBSWABLOCK,
            FTSWEBLOCK,
            SYMB2,
            LineLayout::PBSWEBLOCK,
            GRBAEBLOCK,
            LineLayout::PBNEHMEABLOCK,
            BMPSW};
}

void WDTAOBJVERWDARSTELLUNGLIN::SHOWBMP(const QString& mode, const QVariant& side) {
    QString picture;
    if (mode == lineModes().at(0)) {
        picture = QStringLiteral("BMPOVDARSTLINIE");
    } else if (mode == lineModes().at(1)) {
        // Any side other than 1 gives the left-hand picture, including an empty QVariant, which
        // converts to 0.
        picture =
            side.toInt() == 1 ? QStringLiteral("BMPOVDARSTDOPPPOLY") : QStringLiteral("BMPOVDARSTDOPPPOLYLI");
    } else if (mode == lineModes().at(2)) {
        picture = QStringLiteral("BMPOVDARSTPOLYBLOCK");
    }
    picture_ = picture;
    // An unknown mode clears the preview and leaves pictureShown() empty.
    if (picture.isEmpty()) {
        BMPSW->clear();
        return;
    }
    // The pictures form one list of the size of the picture's place, so the
    // plain line's smaller bitmap is drawn as large as the others.
    BMPSW->setPixmap(tessarin::editor::editorBitmap(picture, BMPSW->minimumSize(), devicePixelRatioF()));
}

void WDTAOBJVERWDARSTELLUNGLIN::TOGGLECONTROL(int kind) {
    const QList<QWidget*> offset{FTSWVERSATZ, RSFP1ABR,      FTSWBREITE,  RSFP1BREIT,
                                 RBGVERSATZ,  RDBVERSRECHTS, RDBVERSLINKS};
    const QList<QWidget*> blocks{FTSWABLOCK,
                                 SLESWABLOCK,
                                 LineLayout::PBSWABLOCK,
                                 FTSWEBLOCK,
                                 SYMB2,
                                 LineLayout::PBSWEBLOCK,
                                 GRBAEBLOCK,
                                 LineLayout::PBNEHMEABLOCK};
    for (QWidget* control : offset) {
        // Kind 0 disables both the offset and the block controls, 1 enables only the offset ones
        // and 2 only the block ones; any other value acts like 0.
        control->setEnabled(kind == 1);
    }
    for (QWidget* control : blocks) {
        control->setEnabled(kind == 2);
    }
}

void WDTAOBJVERWDARSTELLUNGLIN::readUnboundValues() {
    const dbGeneralDBServer* server = Server();
    if (server == nullptr) {
        return;
    }
    QString mode = server->FieldGet("MODE").toString().trimmed();
    // Not a line's mode (an area's, a point's, none): shown as a plain line,
    // written only when the user clicks.
    if (!mode.contains(QLatin1String("MARK"))) {
        mode = lineModes().at(0);
    }
    // SYMB fills the start block only when FLAECHE says line; under any other topology the edit is
    // emptied.
    SLESWABLOCK->setText(server->FieldGet("FLAECHE").toInt() == LineTopology
                             ? server->FieldGet("SYMB").toString().trimmed()
                             : QString());
    lineMode_.setValue(mode);
    FTDB->setText(mode);
    mode_ = mode;
    if (mode == lineModes().at(1)) {
        SHOWBMP(mode, server->FieldGet("RSFP1VSZ"));
    } else {
        SHOWBMP(mode);
    }
    EditorState* current = state();
    // The controls and LINIENTYP follow the mode only under line topology; under any other,
    // CHKCONTROLS keeps the controls disabled.
    if (current != nullptr && current->NTOPO == LineTopology) {
        const int position = modePosition(mode);
        TOGGLECONTROL(position > 0 ? position - 1 : 0);
        current->LINIENTYP = position;
    }
    side_.setValue(server->FieldGet("RSFP1VSZ"));
}

void WDTAOBJVERWDARSTELLUNGLIN::CHKCONTROLS() {
    const EditorState* current = state();
    if (current == nullptr || current->NTOPO == EditorState::NoTopology) {
        DISABLECONTROLS();
        return;
    }
    // Under area or point topology the line controls are switched off once; the RBGSW check skips
    // the work on repeated calls.
    if (current->NTOPO != LineTopology) {
        if (RBGSW->isEnabled()) {
            for (QWidget* control : lineControls()) {
                control->setEnabled(false);
            }
        }
        return;
    }
    // Re-enabling turns on the offset and the block controls alike, so TOGGLECONTROL follows to
    // keep only the current kind's controls enabled; an empty mode_ leaves all of them on.
    if (!RBGSW->isEnabled()) {
        for (QWidget* control : lineControls()) {
            control->setEnabled(true);
        }
    }
    if (!mode_.isEmpty()) {
        const int position = modePosition(mode_);
        TOGGLECONTROL(position > 0 ? position - 1 : 0);
    }
}

void WDTAOBJVERWDARSTELLUNGLIN::BUTTONCLICK(QObject* control) {
    EditorPage::BUTTONCLICK(control);
    if (control == RDBSWLINIE) {
        TOGGLECONTROL(0);
        SHOWBMP(lineModes().at(0));
    } else if (control == RDBSWDOPPELPOLY) {
        TOGGLECONTROL(1);
        // An unset side counts as right (1); only -1 gives the left picture.
        SHOWBMP(lineModes().at(1), side_.value().toInt() == -1 ? -1 : 1);
    } else if (control == RDBSWPOLYBLOCK) {
        TOGGLECONTROL(2);
        SHOWBMP(lineModes().at(2));
    } else if (control == RDBVERSRECHTS) {
        SHOWBMP(lineModes().at(1), 1);
    } else if (control == RDBVERSLINKS) {
        SHOWBMP(lineModes().at(1), -1);
    }
    // Only clicks on the mode or side buttons write back, and a side click rewrites MODE with the
    // current mode as well.
    if (!lineMode_.contains(control) && !side_.contains(control)) {
        return;
    }
    mode_ = lineMode_.value().toString();
    putField(QStringLiteral("MODE"), mode_);
    if (EditorState* current = state()) {
        current->LINIENTYP = modePosition(mode_);
    }
    // RSFP1VSZ is written even for a plain line or a block polyline.
    putField(QStringLiteral("RSFP1VSZ"), side_.value());
}

void WDTAOBJVERWDARSTELLUNGLIN::EDITCHANGE(QObject* control) {
    EditorPage::EDITCHANGE(control);
    if (control == SLESWABLOCK) {
        // The start block is written on every edit of its text, so SYMB follows typing.
        putField(QStringLiteral("SYMB"), SLESWABLOCK->text());
    }
}

QString WDTAOBJVERWDARSTELLUNGLIN::chooseBlock() {
    const std::unique_ptr<WDLGDWGCHOICE> chooser = std::make_unique<WDLGDWGCHOICE>(this, supportPath());
    chooser->Show();
    return chooser->DWG();
}

void WDTAOBJVERWDARSTELLUNGLIN::PBSWABLOCK() {
    const QString name = chooseBlock();
    // A name of blanks only is ignored, while a real name is written untrimmed.
    if (!name.trimmed().isEmpty()) {
        SLESWABLOCK->setText(name);
        putField(QStringLiteral("SYMB"), name);
    }
}

void WDTAOBJVERWDARSTELLUNGLIN::PBSWEBLOCK() {
    const QString name = chooseBlock();
    if (!name.trimmed().isEmpty()) {
        SYMB2->setText(name);
        putField(QStringLiteral("SYMB2"), name);
    }
}

void WDTAOBJVERWDARSTELLUNGLIN::PBFABLOCK() {
    const QString name = chooseBlock();
    if (!name.trimmed().isEmpty()) {
        // The colour blocks fill only their hidden edits; no field is written.
        SLEFABLOCK->setText(name);
    }
}

void WDTAOBJVERWDARSTELLUNGLIN::PBFEBLOCK() {
    const QString name = chooseBlock();
    if (!name.trimmed().isEmpty()) {
        SLEFEBLOCK->setText(name);
    }
}

void WDTAOBJVERWDARSTELLUNGLIN::PBNEHMEABLOCK() {
    // Copies the start block's text as it is, an empty one included, into the end block and SYMB2.
    SYMB2->setText(SLESWABLOCK->text());
    putField(QStringLiteral("SYMB2"), SLESWABLOCK->text());
}

} // namespace tessarin::editor
