/*
 * Edits four layer sets: boundaries, black-and-white, colour and neutral. The constructor builds
 * each set's record field names and control names from its letter and a name table, then looks the
 * controls up and keeps them in sets_, which every other method uses. CHKCONTROLS enables whole
 * sets from the rules of the current state. readUnboundValues shows each set's colour, weight and
 * plot flag from the record. User actions write back through writeField. Colour and weight changes
 * arrive through signal connections, plot clicks through BUTTONCLICK and name edits through
 * EDITCHANGE, which strips characters a layer name may not contain.
 */
#include "editor/pages/wdta_obj_verw_layer.h"

#include "cadlink/cad_link_state.h"
#include "editor/styles/layer_rules.h"
#include "fennick/field_write.h"
#include "fennick/wdlg_auswahl.h"
#include "gui/message_service.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

namespace {

// A set's field of a kind ("NAM", "FAR", "LTP", "LSTARK", "PLOT").
QString layerField(const QString& letter, const char* kind) {
    // For example, letter "G" and kind "NAM" give "L_G_NAM". The constructor also uses these names
    // as the object names of the bound edits, so one string serves as both field and control name.
    return QStringLiteral("L_%1_%2").arg(letter, QLatin1String(kind));
}

// The width an edit needs to show a whole value of its template ("9.99"),
// with room for the cursor behind it.
int widthForTemplate(const fennick::sleStandard& edit) {
    // The option is filled from the edit itself so the frame width and style state match those the
    // edit is really drawn with.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QFontMetrics metrics = edit.fontMetrics();
    const QMargins margins = edit.textMargins();
    // The edit keeps a margin of two pixels on each side of its text.
    const int text = metrics.horizontalAdvance(edit.EditTemplate() + QLatin1Char(' ')) + 4 + margins.left() +
                     margins.right();
    // The style adds the frame and padding around the text size, giving the edit's full outer
    // width.
    return edit.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, metrics.height()), &edit)
        .width();
}

} // namespace

QString WDTAOBJVERWLAYER::LayerSet::field(const char* kind) const {
    return layerField(letter, kind);
}

WDTAOBJVERWLAYER::WDTAOBJVERWLAYER(QWidget* owner)
    : EditorPage(owner, QStringLiteral("WDTAOBJVERWLAYER_PX")) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERWLAYER"));
    setWindowTitle(QStringLiteral("MyDataWindow Caption"));

    // The names of each set's controls, in the order they are switched.
    struct Names {
        const char* letter;
        const char* suffix; // of the labels, the group and the "..." button
        const char* group;
        const char* factorLabel;
        const char* factor;
        const char* weightLabel;
        const char* colour;
    };
    // The rows must stay in SetIndex order (Boundary, BlackWhite, Colour, Neutral), because row i
    // fills sets_[i] and the enum indexes sets_.
    const Names names[] = {
        {"G", "GRENZEN", "GRBGRENZEN", "TXTLTFAKTOR", "LTSCALE", "TXTLTSTAERKE_G", "OCXCOLORGRENZE"},
        {"S", "SW", "GRBSW", "TXTLTFAKTOR1", "LTSCALE_S", "TXTLTSTAERKE_S", "OCXCOLORSW"},
        {"F", "FARBE", "GRBFARBE", "TXTLTFAKTOR2", "LTSCALE_F", "TXTLTSTAERKE_F", "OCXCOLORFARBE"},
        {"N", "NEUTRAL", "GRBNEUTRAL", "TXTLTFAKTOR3", "LTSCALE_N", "TXTLTSTAERKE_N", "OCXCOLORNEUTRAL"},
    };
    for (int i = 0; i < 4; ++i) {
        const Names& n = names[i];
        LayerSet& set = sets_[i];
        set.letter = QLatin1String(n.letter);
        const QString suffix = QLatin1String(n.suffix);
        // The group comes first, so switchSet changes the group box before the controls inside it.
        // Three of these names are set.field results, since the bound edits are named after their
        // fields.
        const QStringList controlNames{QLatin1String(n.group),
                                       QStringLiteral("TXTNAME") + suffix,
                                       set.field("NAM"),
                                       QStringLiteral("TXTFARBE") + suffix,
                                       set.field("FAR"),
                                       QStringLiteral("TXTLINIE") + suffix,
                                       set.field("LTP"),
                                       QStringLiteral("PBSUCHELTP") + suffix,
                                       QLatin1String(n.factorLabel),
                                       QLatin1String(n.factor),
                                       QLatin1String(n.colour),
                                       QStringLiteral("CMBL_%1_LSTARK").arg(set.letter),
                                       QLatin1String(n.weightLabel),
                                       QStringLiteral("CHKPLOT_") + set.letter};
        for (const QString& name : controlNames) {
            QWidget* control = findChild<QWidget*>(name);
            // Every name must match a control of the layout; this is checked only in debug builds.
            Q_ASSERT(control != nullptr);
            set.controls << control;
        }
        set.group = findChild<QGroupBox*>(QLatin1String(n.group));
        set.colour = controls::ACADCOLOROLE(findChild<controls::ColorIndexCombo*>(QLatin1String(n.colour)));
        set.weights = findChild<QComboBox*>(QStringLiteral("CMBL_%1_LSTARK").arg(set.letter));
        set.plot = findChild<QCheckBox*>(QStringLiteral("CHKPLOT_") + set.letter);
        set.lineType = findChild<QLineEdit*>(set.field("LTP"));
    }

    // The colour fields are moved by the colour controls; their edits only
    // carry the binding.
    for (QLineEdit* edit : {L_G_FAR, L_N_FAR, L_S_FAR, L_F_FAR}) {
        edit->hide();
        edit->setEnabled(false);
    }
    // Line weights and plotting do not exist before release 15.
    if (cadlink::cadLink().GCACADVER.contains(QLatin1String("14"))) {
        for (const LayerSet& set : sets_) {
            set.weights->hide();
            set.plot->hide();
        }
    }
    // The grid shrinks its edits when the page is narrow; a factor cut to a
    // digit or two would be misread.
    for (fennick::sleStandard* edit : {LTSCALE, LTSCALE_S, LTSCALE_F, LTSCALE_N}) {
        const int width = widthForTemplate(*edit);
        edit->setMinimumWidth(width);
        // std::max keeps a larger existing maximum and otherwise raises it to the minimum, so the
        // maximum never falls below the minimum.
        edit->setMaximumWidth(std::max(edit->maximumWidth(), width));
    }
    CHKDUMMY->hide();
    CHKDUMMY->setEnabled(false);
    for (const LayerSet& set : sets_) {
        set.colour.ALLOWMETACOLOR(false);
    }
    for (const LayerSet& set : sets_) {
        for (const auto& [text, value] : lineWeights()) {
            set.weights->addItem(text, value);
        }
        // Index -1 shows no weight until readUnboundValues selects the stored one.
        set.weights->setCurrentIndex(-1);
    }
    // The lambdas keep references into sets_, a fixed member array, so they stay valid for the
    // page's lifetime.
    for (const LayerSet& set : sets_) {
        // Only a colour the user picks counts as a choice; what the page
        // selects itself is no change of the record.
        connect(set.colour.control(), &controls::ColorIndexCombo::selectionChanged, this,
                [this, &set] { colourChosen(set); });
        // activated fires only on a user's choice, not on setCurrentIndex, so the selection made
        // by readUnboundValues writes nothing back.
        connect(set.weights, &QComboBox::activated, this, [this, &set] { LISTBOXSELECT(set.weights); });
    }
    bindToOwner();
}

void WDTAOBJVERWLAYER::switchSet(const LayerSet& set, bool on) {
    // Every control of the set follows the record, whatever state an
    // earlier record left it in; hidden controls stay hidden.
    for (QWidget* control : set.controls) {
        control->setEnabled(on);
    }
}

void WDTAOBJVERWLAYER::CHKCONTROLS() {
    const EditorState* current = state();
    // Without a state, the empty LayerSets turns everything off.
    const LayerSets editable = current != nullptr ? layerSetsFor(*current) : LayerSets{};
    if (!editable.anything) {
        DISABLECONTROLS();
        return;
    }
    switchSet(sets_[BlackWhite], editable.blackWhite);
    switchSet(sets_[Colour], editable.colour);
    switchSet(sets_[Neutral], editable.neutral);
    switchSet(sets_[Boundary], editable.boundary);
}

void WDTAOBJVERWLAYER::readUnboundValues() {
    dbGeneralDBServer* server = Server();
    if (server == nullptr) {
        return;
    }
    for (const LayerSet& set : sets_) {
        showStoredColour(set);
    }
    for (const LayerSet& set : sets_) {
        const QString field = set.field("LSTARK");
        const QVariant weight = server->FieldGet(field);
        // A blank field reads as 0, but no weight was ever chosen for it.
        const int value = server->FieldBlank(field) ? DefaultLineWeight : weight.toInt();
        set.weights->setCurrentIndex(weight.isNull() ? -1 : set.weights->findData(value));
    }
    for (const LayerSet& set : sets_) {
        const QVariant plot = server->FieldGet(set.field("PLOT"));
        // Only the text "1", after trimming, checks the box; null or any other text leaves it
        // unchecked.
        set.plot->setChecked(!plot.isNull() && plot.toString().trimmed() == QLatin1String("1"));
    }
}

// This reads Server() directly, so it relies on readUnboundValues having already returned early
// when there is no server.
void WDTAOBJVERWLAYER::showStoredColour(const LayerSet& set) {
    const int stored = storedColorIndex(Server()->FieldGet(set.field("FAR")).toString());
    // Shown as stored, also "VonBlock" or "VonLayer", without a word: only a
    // choice is checked. An index no colour control lists shows as 7. The
    // record keeps its value until the user chooses a colour.
    const int shown = set.colour.ADDCOLORINDEX(static_cast<qint16>(stored)) ? stored : ReplacementColor;
    // The shown index is added to the control in case it is not listed yet, so that it can be
    // selected.
    set.colour.ADDCOLORINDEX(static_cast<qint16>(shown));
    set.colour.SETSELCOLORINDEX(static_cast<qint16>(shown));
}

// A refused index produces a warning and ReplacementColor in its place; any other index passes
// through unchanged.
int WDTAOBJVERWLAYER::CHKCOLORINDEX(int index) {
    if (const std::optional<RefusedColor> refused = refusedColor(index)) {
        gui::MessageService::instance().warning(QStringLiteral("Farbauswahl"), refusedColorText(*refused),
                                                QMessageBox::Ok, QMessageBox::NoButton, this);
        return ReplacementColor;
    }
    return index;
}

void WDTAOBJVERWLAYER::colourChosen(const LayerSet& set) {
    const int index = CHKCOLORINDEX(set.colour.GETSELCOLORINDEX());
    // The control is set back to the checked index so that a refused colour is replaced on screen
    // as well as in the record.
    set.colour.SETSELCOLORINDEX(static_cast<qint16>(index));
    writeField(set.field("FAR"), colorFieldText(index));
}

void WDTAOBJVERWLAYER::chooseLineType(const LayerSet& set) {
    fennick::wdlgAuswahl dialog(this, QStringLiteral("Linientyp wählen..."), lineTypes());
    dialog.Show();
    const QString choice = dialog.AUSWAHL();
    // An empty choice, or one of a single character after trimming, is ignored, and nothing is
    // written.
    if (choice.trimmed().size() > 1) {
        set.lineType->setText(choice);
        writeField(set.field("LTP"), choice);
    }
}

void WDTAOBJVERWLAYER::writeField(const QString& field, const QVariant& value) {
    // With no server the value is dropped without notice.
    if (dbGeneralDBServer* server = Server()) {
        tessarin::fennick::putField(*server, field, value, this);
    }
}

// Only weight lists and plot boxes are matched; any other control gives nullptr.
const WDTAOBJVERWLAYER::LayerSet* WDTAOBJVERWLAYER::setOf(const QObject* control) const {
    for (const LayerSet& set : sets_) {
        if (control == set.weights || control == set.plot) {
            return &set;
        }
    }
    return nullptr;
}

void WDTAOBJVERWLAYER::BUTTONCLICK(QObject* control) {
    EditorPage::BUTTONCLICK(control);
    const LayerSet* set = setOf(control);
    if (set != nullptr && control == set->plot) {
        // The flag is stored as the integer 1 or 0, while readUnboundValues compares its text with
        // "1".
        writeField(set->field("PLOT"), set->plot->isChecked() ? 1 : 0);
    }
}

void WDTAOBJVERWLAYER::LISTBOXSELECT(QObject* control) {
    const LayerSet* set = setOf(control);
    if (set != nullptr && control == set->weights && set->weights->currentIndex() >= 0) {
        writeField(set->field("LSTARK"), set->weights->currentData().toInt());
    }
}

// Edits other than the four layer names go straight to the base class. A name edit goes to the
// base only when it contains no refused character.
void WDTAOBJVERWLAYER::EDITCHANGE(QObject* control) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    const bool layerName = edit == L_G_NAM || edit == L_S_NAM || edit == L_F_NAM || edit == L_N_NAM;
    if (!layerName) {
        EditorPage::EDITCHANGE(control);
        return;
    }
    const std::optional<QChar> refused = firstRefusedCharacter(edit->text());
    if (!refused) {
        EditorPage::EDITCHANGE(control);
        return;
    }
    gui::MessageService::instance().warning(
        QStringLiteral("Layername"), QStringLiteral("Das Zeichen '%1' ist nicht zulässig!").arg(*refused),
        QMessageBox::Ok, QMessageBox::NoButton, this);
    // The cleaned name is written under the edit's object name, which is also its field name. The
    // base EDITCHANGE is not called on this path.
    const QString cleaned = withoutCharacter(edit->text(), *refused);
    writeField(edit->objectName(), cleaned);
    edit->setText(cleaned);
    // The cursor is moved to the end, and focus is given back so the user can keep typing.
    edit->setCursorPosition(static_cast<int>(cleaned.size()));
    edit->setFocus();
}

void WDTAOBJVERWLAYER::Show(int showState) {
    EditorPage::Show(showState);
    L_G_NAM->setFocus();
}

// Letters are "G", "S", "F" and "N". An unknown letter gives nullptr, so colourControl returns a
// default-constructed wrapper and the other two accessors return nullptr.
const WDTAOBJVERWLAYER::LayerSet* WDTAOBJVERWLAYER::setNamed(const QString& letter) const {
    for (const LayerSet& set : sets_) {
        if (set.letter == letter) {
            return &set;
        }
    }
    return nullptr;
}

controls::ACADCOLOROLE WDTAOBJVERWLAYER::colourControl(const QString& set) const {
    const LayerSet* found = setNamed(set);
    return found != nullptr ? found->colour : controls::ACADCOLOROLE();
}

QComboBox* WDTAOBJVERWLAYER::weightList(const QString& set) const {
    const LayerSet* found = setNamed(set);
    return found != nullptr ? found->weights : nullptr;
}

QCheckBox* WDTAOBJVERWLAYER::plotBox(const QString& set) const {
    const LayerSet* found = setNamed(set);
    return found != nullptr ? found->plot : nullptr;
}

} // namespace tessarin::editor
