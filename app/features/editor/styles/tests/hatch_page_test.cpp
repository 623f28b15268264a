// The hatch page inside the real designation editor over a real catalogue,
// without a CAD program: styles, pattern picks, enabling and the lists.
#include "cadlink/cad_link_state.h"
#include "editor/pages/wdta_obj_verw_schraff.h"
#include "style_page_fixture.h"
#include "win/registry_store.h"

#include <QRadioButton>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// Joins a file name to the tests' data folder. TESSARIN_SOURCE_DIR is a string literal, so the
// path is pasted together at compile time.
QString data(const char* name) {
    return QStringLiteral(TESSARIN_SOURCE_DIR "/app/features/editor/styles/tests/data/") +
           QLatin1String(name);
}

class HatchPageTest : public StylePageTest {
protected:
    // firstName sets only the sw name of "01101". The other records cover both names, mode
    // "HA_FL", a record with no names ("01105"), a fill-only mode and a record with FLAECHE 2.
    void makeHatches(const QString& firstName) {
        makeStyleCatalogue({
            {{"CODE_NR", "01101"},
             {"TYPUS", "Erster"},
             {"FLAECHE", 1},
             {"MODE", "HA_HA"},
             {"HPNAME", firstName}},
            {{"CODE_NR", "01102"},
             {"TYPUS", "Beide"},
             {"FLAECHE", 1},
             {"MODE", "HA_HA"},
             {"HPNAME", "ANSI31,_O"},
             {"HPNAME_F", "ANSI31,_N"}},
            {{"CODE_NR", "01103"},
             {"TYPUS", "Alt"},
             {"FLAECHE", 1},
             {"MODE", "HA_FL"},
             {"HPNAME", "ANSI31,a"},
             {"HPNAME_F", "ANSI31,a"}},
            {{"CODE_NR", "01104"},
             {"TYPUS", "Ohne"},
             {"FLAECHE", 1},
             {"MODE", "HA_HA"},
             {"HPNAME", "ANSI31"},
             {"HPNAME_F", "ansi31,_i"}},
            {{"CODE_NR", "01105"}, {"TYPUS", "Leer"}, {"FLAECHE", 1}, {"MODE", "HA_HA"}},
            {{"CODE_NR", "01106"}, {"TYPUS", "Gefüllt"}, {"FLAECHE", 1}, {"MODE", "FL_FL"}},
            {{"CODE_NR", "02001"}, {"TYPUS", "Linie"}, {"FLAECHE", 2}, {"MODE", "MARKI"}},
        });
    }
    // The pressed style buttons, b/w then colour: "I", "O", "N" or "-".
    static QString styles(const WDTAOBJVERWSCHRAFF& page) {
        // Builds one character per half, for example "ON" for Outer in b/w and Normal in colour.
        QString shown;
        for (const bool blackWhite : {true, false}) {
            switch (page.shownStyle(blackWhite)) {
            case HatchStyle::Ignore:
                shown += u'I';
                break;
            case HatchStyle::Outer:
                shown += u'O';
                break;
            case HatchStyle::Normal:
                shown += u'N';
                break;
            case HatchStyle::None:
                shown += u'-';
                break;
            }
        }
        return shown;
    }
    // Shows the page registered as "SCHRAFFUR" and returns it with its own type.
    WDTAOBJVERWSCHRAFF& hatchPage() { return showPage<WDTAOBJVERWSCHRAFF>(QStringLiteral("SCHRAFFUR")); }
};

TEST_F(HatchPageTest, OpeningShowsTheOuterStyleForANameWithoutOneButWritesNothing) {
    makeHatches(QStringLiteral("ANSI31"));
    open();
    auto& page = hatchPage();
    // "ANSI31" carries no ",_" suffix, yet the b/w half shows Outer. The colour half shows none
    // because its name is empty.
    EXPECT_EQ(styles(page), QStringLiteral("O-"));
    EXPECT_EQ(field("HPNAME").trimmed(), QStringLiteral("ANSI31"));
    EXPECT_FALSE(editor->SERVER()->Changed());
    EXPECT_FALSE(editor->Changed());
}

TEST_F(HatchPageTest, OpeningLeavesAnEmptyNameEmpty) {
    makeHatches(QString());
    open();
    auto& page = hatchPage();
    // An empty b/w name shows no style and gets no suffix.
    EXPECT_EQ(styles(page), QStringLiteral("--"));
    EXPECT_EQ(field("HPNAME").trimmed(), QString());
    EXPECT_FALSE(editor->SERVER()->Changed());
    EXPECT_FALSE(editor->Changed());
}

TEST_F(HatchPageTest, EachRecordShowsTheStylesOfItsNames) {
    makeHatches(QStringLiteral("ANSI31,_I"));
    open();
    auto& page = hatchPage();
    // The suffix letter decides the style whatever its case: "ansi31,_i" shows I. "01103" shows O
    // for the suffix "a", which is no style, and none for colour. Revisiting "01102" gives the
    // same result.
    const QList<std::pair<const char*, const char*>> walk{
        {"01101", "I-"}, {"01102", "ON"}, {"01103", "O-"}, {"01104", "OI"}, {"01105", "--"}, {"01102", "ON"},
    };
    for (const auto& [code, expected] : walk) {
        editor->selectCode(QString::fromLatin1(code));
        EXPECT_EQ(styles(page), QLatin1String(expected)) << code;
    }
    // Walking the records only reads them.
    EXPECT_FALSE(editor->SERVER()->Changed());
}

TEST_F(HatchPageTest, AStyleButtonRewritesTheSuffixOfANameAndLeavesAnEmptyNameEmpty) {
    makeHatches(QStringLiteral("ANSI31,_O"));
    open();
    auto& page = hatchPage();
    // Pressing Normal rewrites ",_O" as ",_N". An empty colour name stays empty instead of getting
    // a bare suffix.
    page.styleButton(true, HatchStyle::Normal)->click();
    EXPECT_EQ(field("HPNAME").trimmed(), QStringLiteral("ANSI31,_N"));
    page.styleButton(false, HatchStyle::Ignore)->click(); // no colour name yet
    EXPECT_EQ(field("HPNAME_F").trimmed(), QString());
    messages->queueAnswer(QMessageBox::No); // leave the record without saving

    // Leaving the unsaved record asks a question, and the queued No answers it.
    editor->selectCode("01104");
    page.styleButton(true, HatchStyle::Ignore)->click();
    // A name without a suffix gains ",_I". The lower-case stem "ansi31" is kept and only the style
    // letter is written in upper case.
    EXPECT_EQ(field("HPNAME").trimmed(), QStringLiteral("ANSI31,_I"));
    page.styleButton(false, HatchStyle::Normal)->click();
    EXPECT_EQ(field("HPNAME_F").trimmed(), QStringLiteral("ansi31,_N"));
}

TEST_F(HatchPageTest, APickedPatternGoesToTheChosenVersionWithItsStyle) {
    makeHatches(QStringLiteral("ANSI31,_O"));
    open();
    editor->selectCode("01105");
    auto& page = hatchPage();
    // Loads the patterns from the data folder's file. Items show a description after the name, but
    // only the name is written.
    page.READSCHRAFFMUSTER(data("muster_a/muster.pat"));
    QListWidget* patterns = page.patternList();
    // Simulates a double click by emitting the signal after setting the current item. An ASSERT
    // inside the lambda returns only from the lambda, so the test goes on after a failed find.
    const auto pick = [&](const char* text) {
        const QList<QListWidgetItem*> found = patterns->findItems(QString::fromUtf8(text), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        patterns->setCurrentItem(found.first());
        emit patterns->itemDoubleClicked(found.first());
    };
    // No style pressed: the name alone.
    pick("KREUZ");
    EXPECT_EQ(field("HPNAME").trimmed(), QStringLiteral("KREUZ"));
    // With Outer pressed, the picked name gets ",_O".
    page.styleButton(true, HatchStyle::Outer)->click();
    pick("ANSI31 (ANSI Eisen, Ziegel, Stein)");
    EXPECT_EQ(field("HPNAME").trimmed(), QStringLiteral("ANSI31,_O"));
    // RBGMUSTER("2") sends the next pick to the colour name, and the b/w name stays as it was.
    page.RBGMUSTER(QStringLiteral("2"));
    pick("LINIEN");
    EXPECT_EQ(field("HPNAME_F").trimmed(), QStringLiteral("LINIEN"));
    EXPECT_EQ(field("HPNAME").trimmed(), QStringLiteral("ANSI31,_O"));
}

TEST_F(HatchPageTest, OnlyTheVersionsThatHatchCanBeEdited) {
    makeHatches(QStringLiteral("ANSI31,_O"));
    open();
    auto& page = hatchPage();
    const auto enabled = [&page](const char* name) {
        return page.findChild<QWidget*>(QLatin1String(name))->isEnabled();
    };
    editor->selectCode("01103"); // b/w hatches, colour fills
    // For "01103" the b/w controls are enabled and the colour ones, GRBOPTIONEN_F included, are
    // not. The file and pattern lists stay enabled.
    for (const char* name : {"HPNAME", "HPANG", "HPSCALE", "RDBAUSSEN", "PBPREVIEW", "RDBSW"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    for (const char* name :
         {"HPNAME_F", "HPANG_F", "HPSCALE_F", "RDBAUSSEN_F", "PBPREVIEW_F", "RDBFARBE", "GRBOPTIONEN_F"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    for (const char* name : {"LSTFILES", "LSTMUSTER", "PBLISTE", "PBVKGEN", "RBGMUSTER"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    EXPECT_FALSE(enabled("OCXDWG1"));
    // A fill-only record and a FLAECHE 2 record leave the whole page disabled.
    for (const char* code : {"01106", "02001"}) {
        editor->selectCode(QString::fromLatin1(code));
        EXPECT_TRUE(page.ALLCONTROLSDISABLED()) << code;
    }
    editor->selectCode("01102");
    EXPECT_TRUE(enabled("HPNAME_F"));
    EXPECT_TRUE(enabled("HPNAME"));
}

TEST_F(HatchPageTest, WithoutACadProgramThePatternFilesComeFromTheRegistrysSupportPath) {
    // The CAD program's start profile, as it keeps its support path.
    tessarin::win::RegistryStore store;
    const QString release = QStringLiteral("Software\\Autodesk\\AutoCAD\\R15.0");
    // CurVer names the key below the release. Under it, the Profiles key's default value names a
    // profile, whose General key holds ACAD as a semicolon-separated folder list.
    store.setValue(tessarin::win::RootLocalMachine, release, QStringLiteral("CurVer"),
                   tessarin::win::RegistryValue::string(QStringLiteral("ACAD-0001:407")));
    const QString profiles = release + QStringLiteral("\\ACAD-0001:407\\Profiles");
    store.setValue(tessarin::win::RootCurrentUser, profiles, QString(),
                   tessarin::win::RegistryValue::string(QStringLiteral("Planung")));
    store.setValue(tessarin::win::RootCurrentUser, profiles + QStringLiteral("\\Planung\\General"),
                   QStringLiteral("ACAD"),
                   tessarin::win::RegistryValue::string(data("muster_a") + u';' + data("muster_b")));
    // Guards the test's premise: the files must come from the registry's folders, because no CAD
    // program is present.
    ASSERT_FALSE(tessarin::cadlink::cadLink().cadProgramPresent);

    makeHatches(QStringLiteral("ANSI31,_O"));
    open();
    auto& page = hatchPage();
    QStringList files;
    for (int row = 0; row < page.fileList()->count(); ++row) {
        files << page.fileList()->item(row)->text();
    }
    // Sorting makes the check independent of folder order. "muster.pat" and "MUSTER.PAT" from the
    // two folders stay separate entries.
    files.sort();
    EXPECT_EQ(files, (QStringList{"MUSTER.PAT", "leer.pat", "muster.pat"}));
    // Each entry opens its own folder's file.
    for (int row = 0; row < page.fileList()->count(); ++row) {
        page.fileList()->setCurrentRow(row);
        const QString text = page.fileList()->item(row)->text();
        const int patterns = page.patternList()->count();
        // Selecting a row loads that entry's own file: 6 patterns for "muster.pat", the file read
        // from muster_a earlier, 1 for "MUSTER.PAT" and none for "leer.pat".
        EXPECT_EQ(patterns, text == QLatin1String("muster.pat")   ? 6
                            : text == QLatin1String("MUSTER.PAT") ? 1
                                                                  : 0)
            << text.toStdString();
    }
}

} // namespace

} // namespace tessarin::editor
