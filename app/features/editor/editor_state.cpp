/*
 * Fills the editor state from the server's current record and applies the version switches to
 * CFASSUNG. derive reads CODE_NR, FLAECHE, MODE, DARST_N_SW, DARST_N_F and MITSYMB. The two area
 * codes that areaModes finds in MODE switch on one black-and-white flag and one colour flag, and
 * lineModePosition gives LINIENTYP. assignFassung edits the text fassung_ in place: X or S for the
 * black-and-white version, Y or F for colour. LSWFASSUNG and LFARBFASSUNG test that text.
 */
#include "editor/editor_state.h"

#include "editor/catalogue_record.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

namespace {

QString trimmedField(const dbGeneralDBServer& server, const char* field) {
    return server.FieldGet(field).toString().trimmed();
}

// A text of the record with its blanks: MODE's characters count by position.
QString field(const dbGeneralDBServer& server, const char* field) {
    return server.FieldGet(field).toString();
}

} // namespace

void EditorState::derive(const dbGeneralDBServer& server) {
    const QString code = trimmedField(server, "CODE_NR");
    NTOPO = server.FieldGet("FLAECHE").toInt();
    // A zero topology on a chapter code counts as nothing to edit; a zero on any other code stays
    // 0.
    if (NTOPO == 0 && codeKind(code) == CodeKind::Chapter) {
        NTOPO = NoTopology;
    }
    // This check comes after the field reads, so with no current record NTOPO ends as NoTopology
    // whatever FLAECHE returned.
    if (server.Eof() || server.Bof()) {
        NTOPO = NoTopology;
    }
    const QString mode = field(server, "MODE");
    const AreaModes modes = areaModes(mode);
    const struct {
        const char* code;
        bool* blackWhite;
        bool* colour;
    } flags[] = {
        {"HA", &LSWSCHRAFF, &LFARBSCHRAFF}, {"RS", &LSWRS, &LFARBRS}, {"PO", &LSWPO, &LFARBPO},
        {"BS", &LSWBS, &LFARBBS},           {"PS", &LSWPS, &LFARBPS}, {"US", &LSWUS, &LFARBUS},
        {"KO", &LSWKO, &LFARBKO},           {"UM", &LSWUM, &LFARBUM},
    };
    // Each of the eight codes sets both of its flags. For example, blackWhite "HA" and colour "UM"
    // turn on LSWSCHRAFF and LFARBUM and turn every other flag off.
    for (const auto& flag : flags) {
        *flag.blackWhite = modes.blackWhite == QLatin1String(flag.code);
        *flag.colour = modes.colour == QLatin1String(flag.code);
    }
    LINIENTYP = lineModePosition(mode);
    LSWNEUTRAL = trimmedField(server, "DARST_N_SW") == QLatin1String("1");
    LFARBNEUTRAL = trimmedField(server, "DARST_N_F") == QLatin1String("1");
    // The test is for exactly "1" after trimming, so an empty MITSYMB also means no symbol.
    LNOSYMBOL = trimmedField(server, "MITSYMB") != QLatin1String("1");
}

void EditorState::assignFassung(const QString& change) {
    if (fassung_.isEmpty()) {
        fassung_ = QStringLiteral("XY");
    }
    const QStringView sign = QStringView(change).left(1);
    const QStringView side = QStringView(change).mid(1, 1);
    const bool on = sign == QLatin1String("+");
    if (!on && sign != QLatin1String("-")) {
        return;
    }
    if (side == QLatin1String("S")) {
        // Example: "XY" with "+S" becomes "SY", and "-S" turns it back into "XY". A second "+S"
        // finds no X and leaves "SY" as it is.
        fassung_.replace(on ? QLatin1Char('X') : QLatin1Char('S'), on ? QLatin1Char('S') : QLatin1Char('X'));
    } else if (side == QLatin1String("F")) {
        fassung_.replace(on ? QLatin1Char('Y') : QLatin1Char('F'), on ? QLatin1Char('F') : QLatin1Char('Y'));
    }
}

} // namespace tessarin::editor
