/*
 * Edits an area's edge signature drawn with blocks, as two halves: black-and-white and colour.
 * Each Half holds its record field names, a radio group for the corner style and separate control
 * lists. CHKRADIO shows the stored corner style. CHKCONTROLS enables each half from the editor
 * state and the shown corner style, and CHKECKCONTROLS then enables the corner-element controls
 * only for an active half showing WithElement. Clicks write the corner style or the rotate flag
 * and refresh this state, and the block buttons choose or copy block names into the record.
 */
#include "editor/pages/wdta_obj_verw_rs.h"

#include "editor/editor_pictures.h"
#include "editor/styles/block_choice.h"
#include "fennick/field_write.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

namespace {

using RsLayout = Ui::WDTAOBJVERWRS_PX;

// Indices into halves_, used for both the Half data and the choice between the SW and FARB state
// flags.
constexpr int SwHalf = 0;
constexpr int FarbHalf = 1;

void enableAll(const QList<QWidget*>& controls, bool enabled) {
    for (QWidget* control : controls) {
        control->setEnabled(enabled);
    }
}

// The bitmap is requested at the widget's device pixel ratio so the icon stays sharp on scaled
// screens.
QIcon pictureOf(const QString& className, const QWidget* on) {
    return QIcon(tessarin::editor::editorBitmap(className, on->devicePixelRatioF()));
}

} // namespace

WDTAOBJVERWRS::WDTAOBJVERWRS(QWidget* owner, int) : EditorPage(owner, QStringLiteral("WDTAOBJVERWRS_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWRS"));

    // Each button's id is its EdgeCorners value, so checkedId maps straight back to a corner
    // style. The group is parented to the page, which therefore owns it.
    const auto makeGroup = [this](QAbstractButton* closed, QAbstractButton* withElement,
                                  QAbstractButton* withoutElement) {
        auto* group = new QButtonGroup(this);
        group->addButton(closed, int(EdgeCorners::Closed));
        group->addButton(withElement, int(EdgeCorners::WithElement));
        group->addButton(withoutElement, int(EdgeCorners::WithoutElement));
        const QSize pictureSize(48, 48);
        closed->setIcon(pictureOf(QStringLiteral("BMPOVSYMGESCHL"), this));
        withElement->setIcon(pictureOf(QStringLiteral("BMPOVSYMOFFECK"), this));
        withoutElement->setIcon(pictureOf(QStringLiteral("BMPOVSYMOFFOHNEECK"), this));
        for (QAbstractButton* button : group->buttons()) {
            button->setIconSize(pictureSize);
        }
        return group;
    };
    const QIcon arrow = pictureOf(QStringLiteral("BMPARROWDOWN"), this);
    RsLayout::PBNEHMEEBLKSW->setIcon(arrow);
    RsLayout::PBNEHMEEBLKF->setIcon(arrow);

    // The half's controls, its minimum-spacing pair and its corner-element controls are kept as
    // separate lists, because each list is enabled by its own rule.
    halves_[SwHalf] = Half{"RS_ABST0",
                           "RSNB1ECKE",
                           "RSECKDREH",
                           "RS_BLK",
                           "RS_EBLK_SW",
                           makeGroup(RDBKONTURGESCHLOSSENSW, RDBKONTUROFFENSW, RDBOHNEECKELEMENTSW),
                           {RDBSW, FTNAMESW, RS_BLK, RsLayout::PBSUCHEDWGSW, FTIDEALSW, RS_EINH, FTABSTRANDSW,
                            RS_VSZ, FTDARSTELLUNGSW, FTLINIEDARSTELLUNGSW, FTGESCHLOSSENSW, FTMITECKSW,
                            FTOHNEECKSW, RDBKONTURGESCHLOSSENSW, RDBKONTUROFFENSW, RDBOHNEECKELEMENTSW},
                           {FTABSTZWISW, RS_MIN},
                           {FTDARSTELLUNGECKELEMENTSW, FTECKBLOCKSW, RS_EBLK_SW, RsLayout::PBNEHMEEBLKSW,
                            RsLayout::PBSUCHEEBLKSW, CHKDREHSW},
                           CHKDREHSW,
                           RS_BLK,
                           RS_EBLK_SW};
    halves_[FarbHalf] =
        Half{"RS_ABST0_F",
             "RSNB1ECKEF",
             "RSECKDREHF",
             "RS_BLK_F",
             "RS_EBLK_F",
             makeGroup(RDBKONTURGESCHLOSSENF, RDBKONTUROFFENF, RDBOHNEECKELEMENTF),
             {RDBF, TXTBLOCK, RS_BLK_F, RsLayout::PBSUCHEDWGF, TXTABSTAND, RS_EINH_F, TXTABSTRAND, RS_VSZ_F,
              FTDARSTELLUNG, FTLINIEDARSTELLUNG, FTGESCHLOSSEN, FTMITECK, FTOHNEECK, RDBKONTURGESCHLOSSENF,
              RDBKONTUROFFENF, RDBOHNEECKELEMENTF},
             {TXTABSTZWI, RS_MIN_F},
             {FTDARSTELLUNGECKELEMENTF, FTECKBLOCKF, RS_EBLK_F, RsLayout::PBNEHMEEBLKF,
              RsLayout::PBSUCHEEBLKF, CHKDREHF},
             CHKDREHF,
             RS_BLK_F,
             RS_EBLK_F};

    bindToOwner();
    // halves_ must be filled before CHKRADIO and CHKECKCONTROLS, because both read it to set the
    // initial state.
    CHKDUMMY->setEnabled(false);
    CHKDUMMY->hide();
    CHKRADIO();
    CHKECKCONTROLS();
}

// Returns nullptr unless the server is in use and positioned on a row, so the reads and writes
// below never touch a missing record.
dbGeneralDBServer* WDTAOBJVERWRS::record() const {
    dbGeneralDBServer* server = Server();
    return server != nullptr && server->Used() && !server->Eof() ? server : nullptr;
}

EdgeHalfEnabling WDTAOBJVERWRS::enablingOf(int half) const {
    const EditorState* current = state();
    if (current == nullptr) {
        return {};
    }
    const EdgeCorners corners = shownCorners(halves_[half]);
    // The same rule serves both halves, fed with that half's RS, US and BS flags and the corner
    // style it currently shows.
    return half == SwHalf
               ? edgeHalfEnabling(current->NTOPO, current->LSWRS, current->LSWUS, current->LSWBS, corners)
               : edgeHalfEnabling(current->NTOPO, current->LFARBRS, current->LFARBUS, current->LFARBBS,
                                  corners);
}

EdgeCorners WDTAOBJVERWRS::shownCorners(const Half& half) {
    const int id = half.group->checkedId();
    // checkedId is -1 when no button is checked, which maps to None.
    return id > 0 ? EdgeCorners(id) : EdgeCorners::None;
}

void WDTAOBJVERWRS::showCorners(Half& half, EdgeCorners corners) {
    if (corners == EdgeCorners::None) {
        // A record without a representation shows none, whatever the record
        // shown before had.
        half.group->setExclusive(false);
        for (QAbstractButton* button : half.group->buttons()) {
            button->setChecked(false);
        }
        half.group->setExclusive(true);
        return;
    }
    half.group->button(int(corners))->setChecked(true);
}

void WDTAOBJVERWRS::CHKRADIO() {
    dbGeneralDBServer* server = record();
    for (int k : {SwHalf, FarbHalf}) {
        Half& half = halves_[k];
        EdgeCorners corners = EdgeCorners::None;
        if (server != nullptr) {
            corners = edgeCornersOf(server->FieldGet(half.closedField).toString().trimmed(),
                                    server->FieldGet(half.cornerField).toInt());
        }
        // The corners are shown before enablingOf is called, because enablingOf reads the shown
        // corners to decide the minimum-spacing controls.
        showCorners(half, corners);
        enableAll(half.minimumSpacing, enablingOf(k).minimumSpacing);
    }
}

void WDTAOBJVERWRS::CHKCONTROLS() {
    for (int k : {SwHalf, FarbHalf}) {
        Half& half = halves_[k];
        const EdgeHalfEnabling enabling = enablingOf(k);
        enableAll(half.controls, enabling.half);
        enableAll(half.minimumSpacing, enabling.minimumSpacing);
        // half.active is remembered so that CHKECKCONTROLS, which is also called on its own, knows
        // whether the half is enabled.
        half.active = enabling.half;
        CHKECKCONTROLS();
    }
}

void WDTAOBJVERWRS::CHKECKCONTROLS(bool allOff) {
    for (int k : {SwHalf, FarbHalf}) {
        const Half& half = halves_[k];
        // For example, an active half showing WithElement enables its six corner-element controls,
        // while allOff or any other style disables them.
        enableAll(half.cornerSet, !allOff && half.active && shownCorners(half) == EdgeCorners::WithElement);
    }
}

void WDTAOBJVERWRS::readUnboundValues() {
    CHKRADIO();
    dbGeneralDBServer* server = record();
    for (Half& half : halves_) {
        // Only the exact text "T" checks the box; the write side stores "T" or a single space.
        half.rotate->setChecked(server != nullptr &&
                                server->FieldGet(half.rotateField).toString() == QLatin1String("T"));
    }
}

void WDTAOBJVERWRS::BUTTONCLICK(QObject* control) {
    EditorPage::BUTTONCLICK(control);
    dbGeneralDBServer* server = record();
    for (Half& half : halves_) {
        if (server == nullptr) {
            break;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control);
            button != nullptr && half.group->buttons().contains(button)) {
            const auto code = edgeCornerCode(EdgeCorners(half.group->id(button)));
            // The corner field is written only if the closed field was accepted, because && stops
            // after a failed putField.
            tessarin::fennick::putField(*server, half.closedField, code.closed, this) &&
                tessarin::fennick::putField(*server, half.cornerField, code.cornerElement, this);
        } else if (control == half.rotate) {
            tessarin::fennick::putField(*server, half.rotateField,
                                        half.rotate->isChecked() ? QStringLiteral("T") : QStringLiteral(" "),
                                        this);
        }
    }
    // Both refreshes read back from the record, so the radios and corner controls show what was
    // actually stored rather than what was clicked.
    CHKRADIO();
    CHKECKCONTROLS();
}

void WDTAOBJVERWRS::Show(int showState) {
    EditorPage::Show(showState);
    RS_BLK->setFocus();
}

void WDTAOBJVERWRS::chooseInto(QLineEdit* edit, const QString& field) {
    const QString choice = tessarin::editor::chooseBlock(this, supportPath());
    // The block is chosen under supportPath(). record() may pass nullptr when there is no current
    // row.
    tessarin::editor::takeBlock(choice, edit, record(), field);
}

void WDTAOBJVERWRS::takeOver(Half& half) {
    dbGeneralDBServer* server = record();
    if (server == nullptr) {
        return;
    }
    // Copies the half's block name into its corner block, both in the edit and in the record.
    const QString block = half.block->text();
    half.cornerBlock->setText(block);
    tessarin::fennick::putField(*server, half.cornerBlockField, block, this);
}

void WDTAOBJVERWRS::PBSUCHEDWGSW() {
    chooseInto(RS_BLK, halves_[SwHalf].blockField);
}

void WDTAOBJVERWRS::PBSUCHEDWGF() {
    chooseInto(RS_BLK_F, halves_[FarbHalf].blockField);
}

void WDTAOBJVERWRS::PBSUCHEEBLKSW() {
    chooseInto(RS_EBLK_SW, halves_[SwHalf].cornerBlockField);
}

void WDTAOBJVERWRS::PBSUCHEEBLKF() {
    chooseInto(RS_EBLK_F, halves_[FarbHalf].cornerBlockField);
}

void WDTAOBJVERWRS::PBNEHMEEBLKSW() {
    takeOver(halves_[SwHalf]);
}

void WDTAOBJVERWRS::PBNEHMEEBLKF() {
    takeOver(halves_[FarbHalf]);
}

} // namespace tessarin::editor
