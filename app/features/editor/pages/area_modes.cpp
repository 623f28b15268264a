/*
 * Keeps the nine area codes in one fixed list and builds on it. From that list it gives code
 * positions, the test for a well-formed mode, the default and point modes, and the mapping from a
 * code to one of the state's eight flags for each version.
 */
#include "editor/pages/area_modes.h"

namespace tessarin::editor {

const QStringList& areaCodes() {
    static const QStringList codes{"FL", "HA", "RS", "PO", "BS", "US", "UM", "PS", "KO"};
    return codes;
}

int areaCodePosition(const QString& code) {
    // indexOf gives -1 for an unknown code, so the result is 0. "FL" gives 1 and "KO" gives 9.
    return static_cast<int>(areaCodes().indexOf(code)) + 1;
}

bool isAreaMode(const QString& mode) {
    const QString trimmed = mode.trimmed();
    // Example: " HA_UM " trims to "HA_UM": size 5, "_" at index 2, "HA" at position 4 and "UM" at
    // position 7, so it is an area mode. "PUNKT" fails the "_" test.
    return trimmed.size() == 5 && trimmed.at(2) == QLatin1Char('_') &&
           areaCodePosition(trimmed.left(2)) > 0 && areaCodePosition(trimmed.mid(3, 2)) > 0;
}

QString defaultAreaCode() {
    return QStringLiteral("UM");
}

QString defaultAreaMode() {
    return defaultAreaCode() + QLatin1Char('_') + defaultAreaCode();
}

QString pointMode() {
    return QStringLiteral("PUNKT");
}

void setSideFlags(EditorState& state, AreaSide side, const QString& code) {
    const bool blackWhite = side == AreaSide::BlackWhite;
    const struct {
        const char* code;
        bool* flag;
    } flags[] = {
        {"HA", blackWhite ? &state.LSWSCHRAFF : &state.LFARBSCHRAFF},
        {"RS", blackWhite ? &state.LSWRS : &state.LFARBRS},
        {"PO", blackWhite ? &state.LSWPO : &state.LFARBPO},
        {"BS", blackWhite ? &state.LSWBS : &state.LFARBBS},
        {"PS", blackWhite ? &state.LSWPS : &state.LFARBPS},
        {"US", blackWhite ? &state.LSWUS : &state.LFARBUS},
        {"UM", blackWhite ? &state.LSWUM : &state.LFARBUM},
        {"KO", blackWhite ? &state.LSWKO : &state.LFARBKO},
    };
    // "FL" has no entry in this table, so it clears all eight flags.
    for (const auto& flag : flags) {
        *flag.flag = code == QLatin1String(flag.code);
    }
}

void setAreaFlags(EditorState& state, const QString& mode) {
    // Characters 0 and 1 are the black-and-white code and 3 and 4 the colour code. The mode is not
    // trimmed here, so a leading blank shifts both codes.
    setSideFlags(state, AreaSide::BlackWhite, mode.mid(0, 2));
    setSideFlags(state, AreaSide::Colour, mode.mid(3, 2));
}

} // namespace tessarin::editor
