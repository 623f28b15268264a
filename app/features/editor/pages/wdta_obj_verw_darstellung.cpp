/*
 * Shows and edits an area's black-and-white and colour representation. Each version is a
 * RadioButtonGroup whose values come from areaCodes(), and the two codes are kept together in the
 * record's MODE. The constructor and readUnboundValues split MODE into the two groups and refresh
 * both previews through SHOWBMP. BUTTONCLICK runs both codes through knownCode, composes the new
 * mode, updates the clicked version's picture and editor flags, and writes MODE back. CHKCONTROLS
 * enables the page only for area topology and keeps each neutral box off while its version's code
 * is "UM".
 */
#include "editor/pages/wdta_obj_verw_darstellung.h"

#include "base/app_log.h"
#include "editor/editor_pictures.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

namespace {

// The preview pictures in the order of the code list; the ninth is the grey
// field of "KO" and of unknown codes.
const QStringList& previewPictures() {
    // The list is indexed by a code's position minus one, so position 1 is the first entry; the
    // empty last entry makes SHOWBMP draw greyField instead of a bitmap.
    static const QStringList pictures{"BMPOVDARSTFLFUELL",     "BMPOVDARSTFLSCHRAFF",  "BMPOVDARSTFLBLOCK",
                                      "BMPOVDARSTFLVPOLY",     "BMPOVDARSTFLBRSCHM",   "BMPOVDARSTFLBRUMSIG",
                                      "BMPOVDARSTFLBRUMGRENZ", "BMPOVDARSTFLBRRSPOLY", ""};
    return pictures;
}

QPixmap greyField(const QSize& size, qreal ratio) {
    // The pixmap is built in device pixels and then given the ratio, so its logical size stays
    // `size`: 40x30 at ratio 2 is an 80x60 pixmap drawn as 40x30.
    QPixmap field(size * ratio);
    field.setDevicePixelRatio(ratio);
    field.fill(QColor(192, 192, 192));
    return field;
}

} // namespace

WDTAOBJVERWDARSTELLUNG::WDTAOBJVERWDARSTELLUNG(QWidget* owner)
    : EditorPage(owner, QStringLiteral("WDTAOBJVERWDARSTELLUNG_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWDARSTELLUNG"));
    // Pairs the nine buttons, in the order given, with areaCodes() by index, so the argument order
    // must match the code list and areaCodes() must hold at least nine entries.
    const auto buttons = [](QAbstractButton* fl, QAbstractButton* ha, QAbstractButton* rs,
                            QAbstractButton* po, QAbstractButton* bs, QAbstractButton* us,
                            QAbstractButton* um, QAbstractButton* ps, QAbstractButton* ko) {
        const QList<QAbstractButton*> inOrder{fl, ha, rs, po, bs, us, um, ps, ko};
        QList<QPair<QAbstractButton*, QVariant>> pairs;
        for (int i = 0; i < inOrder.size(); ++i) {
            pairs.append({inOrder.at(i), areaCodes().at(i)});
        }
        return pairs;
    };
    blackWhite_.fill(buttons(RDBSWFFUELL, RDBSWSCHRAFF, RDBSWRS, RDBSWVPOLY, RDBSWBREITSCHMAL,
                             RDBSWUMGRENZUNG, RDBSWNURUMGRENZUNG, RDBSWRSPOLY, RDBSWKEINE));
    colour_.fill(buttons(RDBFFFUELL, RDBFSCHRAFF, RDBFRS, RDBFVPOLY, RDBFBREITSCHMAL, RDBFUMGRENZUNG,
                         RDBFNURUMGRENZUNG, RDBFRSPOLY, RDBFKEINE));
    bindToOwner();

    // MODE is "bw_co": characters 0-1 give the black-and-white code and 3-4 the colour code, so
    // "AB_CD" yields "AB" and "CD"; without a server both are empty.
    mode_ = Server() != nullptr ? Server()->FieldGet("MODE").toString() : QString();
    blackWhite_.setValue(mode_.mid(0, 2));
    colour_.setValue(mode_.mid(3, 2));
    for (QWidget* hidden : {static_cast<QWidget*>(FTDB), static_cast<QWidget*>(FTRB)}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    qCDebug(tessarin::base::debugOutputLog) << "wdtaObjVerwDarstellung";
    // The "KO" buttons remain members of both groups but are hidden and disabled, so the user
    // cannot choose that code.
    for (QWidget* hidden : {static_cast<QWidget*>(RDBSWKEINE), static_cast<QWidget*>(RDBFKEINE)}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    FTDB->setText(mode_);
    SHOWBMP(AreaSide::BlackWhite, areaCodePosition(code(AreaSide::BlackWhite)));
    SHOWBMP(AreaSide::Colour, areaCodePosition(code(AreaSide::Colour)));
}

tessarin::editor::RadioButtonGroup& WDTAOBJVERWDARSTELLUNG::group(AreaSide side) {
    return side == AreaSide::BlackWhite ? blackWhite_ : colour_;
}

const tessarin::editor::RadioButtonGroup& WDTAOBJVERWDARSTELLUNG::group(AreaSide side) const {
    return side == AreaSide::BlackWhite ? blackWhite_ : colour_;
}

QString WDTAOBJVERWDARSTELLUNG::code(AreaSide side) const {
    return group(side).value().toString();
}

QAbstractButton* WDTAOBJVERWDARSTELLUNG::codeButton(AreaSide side, const QString& code) const {
    return group(side).buttonOf(code);
}

QCheckBox* WDTAOBJVERWDARSTELLUNG::neutralBox(AreaSide side) const {
    return side == AreaSide::BlackWhite ? CHKNEUTRAL_SW : CHKNEUTRAL_F;
}

QString WDTAOBJVERWDARSTELLUNG::pictureShown(AreaSide side) const {
    return side == AreaSide::BlackWhite ? pictureBlackWhite_ : pictureColour_;
}

void WDTAOBJVERWDARSTELLUNG::SHOWBMP(AreaSide side, int position) {
    // Positions 0, negatives and anything above nine all become nine; for example, 12 draws the
    // grey field.
    if (position <= 0 || position > previewPictures().size()) {
        position = static_cast<int>(previewPictures().size());
    }
    const QString picture = previewPictures().at(position - 1);
    // Every picture has the size of the black-and-white placeholder.
    const QSize size = BMPSW->minimumSize();
    QLabel* placeholder = side == AreaSide::BlackWhite ? BMPSW : BMPF;
    // Bitmaps are scaled to the placeholder's size in device pixels while keeping their aspect
    // ratio, so none is stretched.
    placeholder->setPixmap(picture.isEmpty() ? greyField(size, devicePixelRatioF())
                                             : tessarin::editor::editorBitmap(picture, devicePixelRatioF())
                                                   .scaled(size * devicePixelRatioF(), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    (side == AreaSide::BlackWhite ? pictureBlackWhite_ : pictureColour_) = picture;
}

void WDTAOBJVERWDARSTELLUNG::readUnboundValues() {
    const dbGeneralDBServer* server = Server();
    if (server == nullptr) {
        return;
    }
    mode_ = server->FieldGet("MODE").toString();
    blackWhite_.setValue(mode_.mid(0, 2));
    colour_.setValue(mode_.mid(3, 2));
    FTDB->setText(mode_);
    // Only a value that trims to "1" ticks a neutral box; any other value, an empty one included,
    // clears it.
    CHKNEUTRAL_SW->setChecked(server->FieldGet("DARST_N_SW").toString().trimmed() == QLatin1String("1"));
    CHKNEUTRAL_F->setChecked(server->FieldGet("DARST_N_F").toString().trimmed() == QLatin1String("1"));
    SHOWBMP(AreaSide::BlackWhite, areaCodePosition(code(AreaSide::BlackWhite)));
    SHOWBMP(AreaSide::Colour, areaCodePosition(code(AreaSide::Colour)));
}

QString WDTAOBJVERWDARSTELLUNG::knownCode(AreaSide side) {
    const QString stored = code(side);
    // A positive position means the code is in the list. Otherwise the group, the preview and the
    // editor flags are all moved to defaultAreaCode() before it is returned, so knownCode changes
    // the page as a side effect.
    if (areaCodePosition(stored) > 0) {
        return stored;
    }
    // A point's, a line's or an empty mode: "PU", "MA" or "" would make a
    // mode that no one can draw.
    const QString fallback = tessarin::editor::defaultAreaCode();
    group(side).setValue(fallback);
    SHOWBMP(side, areaCodePosition(fallback));
    if (EditorState* current = state()) {
        tessarin::editor::setSideFlags(*current, side, fallback);
    }
    return fallback;
}

void WDTAOBJVERWDARSTELLUNG::BUTTONCLICK(QObject* control) {
    EditorPage::BUTTONCLICK(control);
    // While the editor is still being built, a click reaches only the base handler, so neither
    // MODE nor the flags change.
    if (context() != nullptr && context()->isBuilding()) {
        return;
    }
    // Both versions are normalised on every click, so a click on a colour button also moves a
    // black-and-white "PU" to the default code.
    const QString blackWhite = knownCode(AreaSide::BlackWhite);
    const QString colour = knownCode(AreaSide::Colour);
    const QString composed = blackWhite + QLatin1Char('_') + colour;
    FTRB->setText(composed);

    EditorState* current = state();
    // Only the group holding the clicked button updates its preview, its "+S" or "+F" assignment
    // and its side flags; its neutral box is disabled exactly when the new code is "UM".
    for (const AreaSide side : {AreaSide::BlackWhite, AreaSide::Colour}) {
        if (!group(side).contains(control)) {
            continue;
        }
        const QString clicked = code(side);
        SHOWBMP(side, areaCodePosition(clicked));
        if (current != nullptr) {
            current->assignFassung(side == AreaSide::BlackWhite ? QStringLiteral("+S")
                                                                : QStringLiteral("+F"));
            tessarin::editor::setSideFlags(*current, side, clicked);
        }
        neutralBox(side)->setEnabled(clicked != QLatin1String("UM"));
    }
    if (control == CHKNEUTRAL_SW || control == CHKNEUTRAL_F) {
        const bool ticked = static_cast<QCheckBox*>(control)->isChecked();
        const bool blackWhiteBox = control == CHKNEUTRAL_SW;
        putField(blackWhiteBox ? QStringLiteral("DARST_N_SW") : QStringLiteral("DARST_N_F"),
                 ticked ? QStringLiteral("1") : QStringLiteral("0"));
        if (current != nullptr) {
            (blackWhiteBox ? current->LSWNEUTRAL : current->LFARBNEUTRAL) = ticked;
        }
    }
    // MODE is rewritten after any click that gets this far, a neutral box included, and always as
    // two known codes joined by "_".
    mode_ = composed;
    putField(QStringLiteral("MODE"), composed);
}

void WDTAOBJVERWDARSTELLUNG::setNeutralBoxEnabled(QCheckBox* box, bool enabled) {
    if (box->isEnabled() != enabled) {
        box->setEnabled(enabled);
    }
}

void WDTAOBJVERWDARSTELLUNG::CHKCONTROLS() {
    const EditorState* current = state();
    // No editor state, or any topology other than 1 (area), disables the whole page.
    if (current == nullptr || current->NTOPO != 1) {
        DISABLECONTROLS();
        return;
    }
    // ENABLECONTROLS comes first, and the "UM" checks then take the neutral boxes back off, the
    // same rule BUTTONCLICK applies.
    ENABLECONTROLS();
    if (code(AreaSide::BlackWhite) == QLatin1String("UM")) {
        setNeutralBoxEnabled(CHKNEUTRAL_SW, false);
    }
    if (code(AreaSide::Colour) == QLatin1String("UM")) {
        setNeutralBoxEnabled(CHKNEUTRAL_F, false);
    }
}

} // namespace tessarin::editor
