// The hatch page's rules as functions: hatch styles in names, the pattern
// headers of ".PAT" files, the file list of the support path, which versions
// a record lets the user edit, and the hatch line sent to the CAD program.
#include "editor/styles/hatch_preview.h"
#include "editor/styles/hatch_rules.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tessarin::editor {

namespace {

QString data(const char* name) {
    return QStringLiteral(TESSARIN_SOURCE_DIR "/app/features/editor/styles/tests/data/") +
           QLatin1String(name);
}

} // namespace

// Each name is checked in both representations. The suffixes "_O", "_I" and "_N" count in black
// and white and in colour, in any case ("ansi31,_o" gives Outer). The bare letters "a", "i" and
// "n" count only in black and white, and only in lower case ("ANSI31,A" gives None in both). A
// name with no comma, or an empty one, has no style.
TEST(HatchRules, TheStyleOfANameIsFoundTheSameWayEverywhere) {
    struct Case {
        const char* name;
        HatchStyle blackWhite;
        HatchStyle colour;
    };
    const Case cases[] = {
        {"ANSI31,_O", HatchStyle::Outer, HatchStyle::Outer},
        {"ANSI31,_I", HatchStyle::Ignore, HatchStyle::Ignore},
        {"ANSI31,_N", HatchStyle::Normal, HatchStyle::Normal},
        {"ansi31,_o", HatchStyle::Outer, HatchStyle::Outer},
        {"ANSI31,a", HatchStyle::Outer, HatchStyle::None},
        {"ANSI31,i", HatchStyle::Ignore, HatchStyle::None},
        {"ANSI31,n", HatchStyle::Normal, HatchStyle::None},
        {"ANSI31,A", HatchStyle::None, HatchStyle::None}, // older suffixes only as written
        {"ANSI31", HatchStyle::None, HatchStyle::None},
        {"", HatchStyle::None, HatchStyle::None},
    };
    for (const Case& c : cases) {
        // The second argument picks the representation: true is checked against the
        // black-and-white column, false against the colour column.
        EXPECT_EQ(hatchStyleOf(QString::fromUtf8(c.name), true), c.blackWhite) << c.name;
        EXPECT_EQ(hatchStyleOf(QString::fromUtf8(c.name), false), c.colour) << c.name;
    }
}

// The cases show how withHatchStyle builds its result. A style replaces the suffix after the
// comma, or is added where there is none. Blanks before the comma go: "ANSI31  ,a" with Ignore
// gives "ANSI31,_I". None strips the suffix. A name that is empty, blank or only a suffix gives an
// empty string, never a lone ",_N".
TEST(HatchRules, AnotherStyleReplacesTheSuffixButNeverStandsAlone) {
    struct Case {
        const char* name;
        HatchStyle style;
        const char* result;
    };
    const Case cases[] = {
        {"ANSI31,_O", HatchStyle::Normal, "ANSI31,_N"},
        {"ANSI31", HatchStyle::Normal, "ANSI31,_N"},
        {"ANSI31  ,a", HatchStyle::Ignore, "ANSI31,_I"},
        {"ANSI31,_O", HatchStyle::None, "ANSI31"},
        {"", HatchStyle::Normal, ""},
        {"   ", HatchStyle::Outer, ""},
        {",_O", HatchStyle::Normal, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withHatchStyle(QString::fromUtf8(c.name), c.style), QString::fromUtf8(c.result)) << c.name;
    }
}

// Only a line whose first character is '*' is a header, so comments, indented headers, pattern
// data and empty lines give no entry. The text is the name, then the rest after the first comma,
// trimmed and in parentheses, if that rest is not empty. The name keeps a blank before the comma,
// so "*MIT BLANK ,x" gives the name "MIT BLANK " and the text "MIT BLANK  (x)".
TEST(HatchRules, PatternHeadersGiveNameAndDescription) {
    struct Case {
        const char* line;
        const char* text; // nullptr: no entry
        const char* name;
    };
    const Case cases[] = {
        {"*ANSI31, ANSI Eisen, Ziegel, Stein", "ANSI31 (ANSI Eisen, Ziegel, Stein)", "ANSI31"},
        {"*LINIEN,", "LINIEN", "LINIEN"},
        {"*LINIEN,    ", "LINIEN", "LINIEN"},
        {"*MIT BLANK ,x", "MIT BLANK  (x)", "MIT BLANK "},
        {"*OHNEKOMMA", "OHNEKOMMA", "OHNEKOMMA"},
        {"; *KOMMENTAR, x", nullptr, nullptr},
        {" *EINGERUECKT, x", nullptr, nullptr},
        {"45, 0,0, 0,.125", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<PatternEntry> entry = patternHeader(QString::fromUtf8(c.line));
        // The assert ends the case when presence differs, so a missing entry is never read below.
        ASSERT_EQ(entry.has_value(), c.text != nullptr) << c.line;
        if (entry) {
            EXPECT_EQ(entry->text, QString::fromUtf8(c.text)) << c.line;
            EXPECT_EQ(entry->name, QString::fromUtf8(c.name)) << c.line;
        }
    }
}

TEST(HatchRules, APatternFileListsItsHeadersInFileOrder) {
    // The list keeps file order, and a name that occurs twice (ANSI31) is kept both times. The
    // umlaut entry is built with QStringLiteral, so it compares as Unicode text.
    const QList<PatternEntry> entries = readPatternFile(data("muster_a/muster.pat"));
    const QList<PatternEntry> expected{
        {"ANSI31 (ANSI Eisen, Ziegel, Stein)", "ANSI31"},
        {"LINIEN", "LINIEN"},
        {"KREUZ", "KREUZ"},
        {QStringLiteral("WIESE (Grünfläche mit Straße)"), "WIESE"},
        {"OHNEKOMMA", "OHNEKOMMA"},
        {"ANSI31 (doppelt)", "ANSI31"},
    };
    EXPECT_EQ(entries, expected);
    // An empty file, a missing file and a folder all give an empty list and no error.
    EXPECT_TRUE(readPatternFile(data("muster_b/leer.pat")).isEmpty());
    EXPECT_TRUE(readPatternFile(data("muster_b/fehlt.pat")).isEmpty());
    EXPECT_TRUE(readPatternFile(data("muster_b")).isEmpty()); // a folder is no file
}

TEST(HatchRules, TheFileListHasEveryPatternFileOfEveryFolder) {
    const QString a = data("muster_a");
    const QString b = data("muster_b");
    // Empty and blank entries and a folder that does not exist add nothing. A folder given twice
    // is listed twice; the second time it is written with a trailing slash. The files come in the
    // order of the folder list, and their names keep their case as written.
    const QList<PatternFile> files =
        patternFiles({a, QString(), QStringLiteral("   "), b, data("fehlt"), a + QStringLiteral("/")});
    // Each folder is expected as cleanPath plus the native separator, so "muster_a" and
    // "muster_a/" give the same folder text.
    const QString aFolder = QDir::cleanPath(a) + QDir::separator();
    const QString bFolder = QDir::cleanPath(b) + QDir::separator();
    const QList<PatternFile> expected{
        {"muster.pat", aFolder}, {"leer.pat", bFolder}, {"MUSTER.PAT", bFolder}, {"muster.pat", aFolder}};
    EXPECT_EQ(files, expected);
}

TEST(HatchRules, OnlyAreasThatHatchOpenThePage) {
    struct Case {
        int topology;
        bool sw, farbe;
        HatchVersions versions;
    };
    // Only topology 1 opens anything. The first member is true when either representation hatches;
    // the second follows the black-and-white flag and the third the colour flag. Topologies 0, 2,
    // 3 and 99 open nothing, whatever the flags say.
    const Case cases[] = {
        {1, true, true, {true, true, true}},     {1, true, false, {true, true, false}},
        {1, false, true, {true, false, true}},   {1, false, false, {false, false, false}},
        {2, true, true, {false, false, false}},  {3, true, false, {false, false, false}},
        {99, true, true, {false, false, false}}, {0, false, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so no flag carries over from the case before.
        tessarin::editor::EditorState state;
        state.NTOPO = c.topology;
        state.LSWSCHRAFF = c.sw;
        state.LFARBSCHRAFF = c.farbe;
        EXPECT_EQ(hatchVersionsFor(state), c.versions) << c.topology << c.sw << c.farbe;
    }
}

TEST(HatchRules, TheHatchLineQuotesEveryValueAndTakesOnlyNumbers) {
    struct Case {
        const char* name;
        const char* scale;
        const char* angle;
        const char* line; // nullptr: refused
    };
    // Empty scale and angle become "1" and "0", and the blank before " 45" is trimmed. The name is
    // quoted with a backslash before each quote and each backslash, and an empty name is still
    // sent. A decimal comma, a word, a quote in a number and a line break in the name are all
    // refused.
    const Case cases[] = {
        {"ANSI31,_O", "2", "45", R"((command "_hatch" "ANSI31,_O" "2" "45" "_all" "") )"},
        {"ANSI31", "", "", R"((command "_hatch" "ANSI31" "1" "0" "_all" "") )"},
        {"ANSI31", "1.5", " 45", R"((command "_hatch" "ANSI31" "1.5" "45" "_all" "") )"},
        {"", "1", "0", R"((command "_hatch" "" "1" "0" "_all" "") )"},
        {R"(MY"PAT\X)", "1", "0", R"((command "_hatch" "MY\"PAT\\X" "1" "0" "_all" "") )"},
        {"ANSI31", "1,5", "0", nullptr},
        {"ANSI31", "zwei", "0", nullptr},
        {"ANSI31", "1", "45\"", nullptr},
        {"ANSI31", "1\") (command \"_erase", "0", nullptr},
        {"ANSI\n31", "1", "0", nullptr},
    };
    for (const Case& c : cases) {
        const HatchCommand command = hatchCommandLine(QString::fromUtf8(c.name), QString::fromUtf8(c.scale),
                                                      QString::fromUtf8(c.angle));
        ASSERT_EQ(command.line.has_value(), c.line != nullptr) << c.name << " " << c.scale << " " << c.angle;
        if (command.line) {
            EXPECT_EQ(*command.line, QString::fromUtf8(c.line));
        } else {
            // A refused line always carries a problem text, which the page shows to the user.
            EXPECT_FALSE(command.problem.isEmpty());
        }
    }
}

} // namespace tessarin::editor
