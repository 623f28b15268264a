/*
 * Reads a catalogue code or a MODE string by fixed character positions, and moves record values
 * through a dbGeneralDBServer field by field. codeKind, chapterCode and groupCode use the same
 * positions, so for a five-character code the heading that chapterCode or groupCode builds is
 * itself classed as a Chapter or a Group. The record writers keep going after a failed field and
 * answer the joint result.
 */
#include "editor/catalogue_record.h"

#include <QStringList>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

// The chapter test must come first: "05000" also has "00" at positions 3 and 4, so testing the
// group first would class every chapter heading as a group. A code shorter than five characters
// gets short or empty parts from mid and falls through to Designation.
CodeKind codeKind(const QString& code) {
    if (code.mid(2, 3) == QLatin1String("000")) {
        return CodeKind::Chapter;
    }
    if (code.mid(3, 2) == QLatin1String("00")) {
        return CodeKind::Group;
    }
    return CodeKind::Designation;
}

QString chapterCode(const QString& code) {
    return code.left(2) + QStringLiteral("000");
}

QString groupCode(const QString& code) {
    return code.left(3) + QStringLiteral("00");
}

// For "12345" the loop reads 1 and then 2, so the chapter is 12 and the image 13; "A1" stops at
// once, giving chapter 0 and image 1; "7X" gives 7 and image 8; "99" gives 100, which is out of
// range, so 17.
int treeImage(const QString& code) {
    // The chapter counts as a number as far as it begins with digits.
    int chapter = 0;
    for (const QChar c : code.left(2)) {
        if (!c.isDigit()) {
            break;
        }
        chapter = chapter * 10 + c.digitValue();
    }
    const int image = chapter + 1;
    return image >= 1 && image <= 16 ? image : 17;
}

// A shorter mode gives shorter or empty parts, because mid past the end gives an empty string:
// "AB" has black and white "AB" and colour "".
AreaModes areaModes(const QString& mode) {
    return {mode.mid(0, 2), mode.mid(3, 2)};
}

int lineModePosition(const QString& mode) {
    static const QStringList lineModes{QStringLiteral("MARKI"), QStringLiteral("MARKI2"),
                                       QStringLiteral("MARKI3")};
    // indexOf answers -1 for a missing mode, so the +1 turns it into 0; " marki2 " becomes
    // "MARKI2" at index 1 and gives 2.
    return lineModes.indexOf(mode.trimmed().toUpper()) + 1;
}

const QList<std::pair<QString, QString>>& newRecordDefaults() {
    static const QString colour7 = QStringLiteral("  7");
    static const QList<std::pair<QString, QString>> defaults{
        {"L_N_NAM", "bn-"},
        {"L_S_NAM", "bs-"},
        {"L_F_NAM", "bf-"},
        {"L_G_NAM", "bg-"},
        {"L_N_LTP", "continuous"},
        {"L_S_LTP", "continuous"},
        {"L_F_LTP", "continuous"},
        {"L_G_LTP", "continuous"},
        {"LTSCALE", "1"},
        {"LTSCALE_S", "1"},
        {"LTSCALE_F", "1"},
        {"LTSCALE_N", "1"},
        {"L_N_FAR", colour7},
        {"L_S_FAR", colour7},
        {"L_F_FAR", colour7},
        {"L_G_FAR", colour7},
        {"S_X_FACT", "1"},
        {"S_Y_FACT", "1"},
        {"S_WIN", "0"},
        {"RS_EINH", "2"},
        {"RS_EINH_F", "2"},
        {"RS_MIN", "1"},
        {"RS_MIN_F", "1"},
        {"RS_VSZ", "1"},
        {"RS_VSZ_F", "1"},
        {"HPANG", "0"},
        {"HPANG_F", "0"},
        {"HPSCALE", "1.0"},
        {"HPSCALE_F", "1.0"},
    };
    return defaults;
}

bool writeNewRecordDefaults(dbGeneralDBServer& server) {
    bool written = true;
    for (const auto& [field, value] : newRecordDefaults()) {
        // The put stands before the && so every field is still written after an earlier failure;
        // with the operands swapped, the short-circuit would skip every field after the first
        // failure.
        written = server.FieldPut(field, value) && written;
    }
    return written;
}

QVariantList recordValues(const dbGeneralDBServer& server) {
    QVariantList values;
    // Field positions start at 1 and run up to FCount.
    for (int pos = 1; pos <= server.FCount(); ++pos) {
        values << server.FieldGet(pos);
    }
    return values;
}

bool writeCopy(dbGeneralDBServer& server, const QVariantList& values) {
    // The count is checked before any write, so a list of the wrong length leaves the record
    // untouched.
    if (values.size() != server.FCount()) {
        return false;
    }
    bool written = true;
    for (int pos = 1; pos <= server.FCount(); ++pos) {
        // CODE_NR is matched without regard to case and skipped, so the target keeps its own code;
        // values.at(pos - 1) turns the 1-based position into the list's 0-based index.
        if (server.FieldName(pos).compare(QLatin1String("CODE_NR"), Qt::CaseInsensitive) != 0) {
            written = server.FieldPut(pos, values.at(pos - 1)) && written;
        }
    }
    return written;
}

} // namespace tessarin::editor
