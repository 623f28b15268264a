/*
 * Turns a record's fields and the user's entries into the layer page's answers. layerSetsFor reads
 * only NTOPO, LINIENTYP and the flag fields. The colour helpers move between a stored
 * three-character field and an index, and decide which indices are refused and how the warning
 * names them. The layer-name helpers look for refused characters in a fixed order. lineWeights and
 * refusedLayerNameCharacters build their statics on the first call and hand them out by reference.
 */
#include "editor/styles/layer_rules.h"

namespace tessarin::editor {

LayerSets layerSetsFor(const EditorState& state) {
    LayerSets sets;
    switch (state.NTOPO) {
    case 1: {
        sets.anything = true;
        sets.boundary = true;
        // A set stays open only while none of its three flags is set; e.g. LSWUM true closes
        // black-and-white even with LSWKO and LSWNEUTRAL false.
        sets.blackWhite = !(state.LSWKO || state.LSWUM || state.LSWNEUTRAL);
        sets.colour = !(state.LFARBKO || state.LFARBUM || state.LFARBNEUTRAL);
        const bool neutralUsed = state.LSWNEUTRAL || state.LFARBNEUTRAL;
        // Neutral opens when either neutral flag is set, or else when LNOSYMBOL is false; with
        // LNOSYMBOL true and both neutral flags false it stays closed.
        sets.neutral = neutralUsed || !state.LNOSYMBOL;
        break;
    }
    case 2:
        sets.anything = true;
        // Only a double polyline has a colour set of its own; every other
        // line (a mode the line page does not know is drawn as a plain line)
        // goes on the neutral layer.
        sets.colour = state.LINIENTYP == 2;
        sets.neutral = true;
        break;
    case 3:
        sets.anything = true;
        sets.neutral = true;
        break;
    // Any other NTOPO, 0 included, leaves every field false, so anything is false and the whole
    // page is closed.
    default:
        break;
    }
    return sets;
}

QString colorFieldText(int index) {
    // Width 3 pads on the left with blanks: 7 becomes "  7" and 256 stays "256"; a wider number is
    // not cut.
    return QStringLiteral("%1").arg(index, 3);
}

std::optional<RefusedColor> refusedColor(int index) {
    // 256 and 0 are tested before the range so that they get names; any other index outside
    // 1..255, e.g. -3 or 300, is named by its number.
    if (index == 256) {
        return RefusedColor{QStringLiteral("VonLayer")};
    }
    if (index == 0) {
        return RefusedColor{QStringLiteral("VonBlock")};
    }
    if (index < 1 || index > 255) {
        return RefusedColor{QString::number(index)};
    }
    return std::nullopt;
}

int storedColorIndex(const QString& fieldText) {
    const QString text = fieldText.trimmed();
    // Trimming comes first, so a field of blanks counts as empty and " 12" reads as 12.
    if (text.isEmpty()) {
        return ReplacementColor;
    }
    bool number = false;
    const int index = text.toInt(&number);
    // Text that is no integer, such as "rot", yields 0, the index refusedColor names VonBlock;
    // numbers outside 1..255 pass through unchanged.
    return number ? index : 0;
}

QString refusedColorText(const RefusedColor& refused) {
    return refused.name +
           QStringLiteral(" ist keine gültige Auswahl!\r\nIch setze den Farbwert statt dessen auf ") +
           QString::number(ReplacementColor);
}

const QList<std::pair<QString, int>>& lineWeights() {
    // Built on the first call only: "Vorgabe" comes first, then 24 values in ascending order; e.g.
    // 5 is shown as "0.05 mm" and 211 as "2.11 mm".
    static const QList<std::pair<QString, int>> weights = [] {
        QList<std::pair<QString, int>> list{{QStringLiteral("Vorgabe"), DefaultLineWeight}};
        for (const int value : {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211}) {
            list.append({QStringLiteral("%1 mm").arg(value / 100.0, 0, 'f', 2), value});
        }
        return list;
    }();
    return weights;
}

const QString& refusedLayerNameCharacters() {
    static const QString characters = QStringLiteral(" äöüÄÖÜß<>|,;.:#'+*~`´^°!§$%&/()=²³{[]}\\@€\"");
    return characters;
}

std::optional<QChar> firstRefusedCharacter(const QString& name) {
    const QString text = name.trimmed();
    // Characters are tried in list order, not in name order: in "a.b c" the blank is found before
    // the dot because the blank comes first in the list. Blanks at either end are trimmed away and
    // do not count.
    for (const QChar character : refusedLayerNameCharacters()) {
        if (text.contains(character)) {
            return character;
        }
    }
    return std::nullopt;
}

QString withoutCharacter(const QString& name, QChar refused) {
    QString text = name.trimmed();
    // Only the given character goes; other refused characters stay, so firstRefusedCharacter may
    // still find one in the result.
    text.remove(refused);
    return text;
}

} // namespace tessarin::editor
