// The linear representation page in the editor: what a stored line mode
// shows, what each click writes, the block choice over the support folders,
// and the enable rule per topology.
#include "editor/styles/wdlg_dwg_choice.h"
#include "representation_pages_fixture.h"
#include "win/registry_store.h"

#include <algorithm>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// The mode controls, including the BMPSW picture label; enabledKinds reports "M" when every one of
// them is enabled.
const QStringList OffsetControls{"RBGVERSATZ", "FTSWVERSATZ",   "RSFP1ABR",    "FTSWBREITE",
                                 "RSFP1BREIT", "RDBVERSRECHTS", "RDBVERSLINKS"};
// The block controls; enabledKinds reports "B" when every one of them is enabled. The SYMB2 entry
// is the end block's edit.
const QStringList BlockControls{"GRBAEBLOCK", "FTSWABLOCK", "SLESWABLOCK", "PBSWABLOCK",
                                "FTSWEBLOCK", "SYMB2",      "PBSWEBLOCK",  "PBNEHMEABLOCK"};
const QStringList ModeControls{"RBGSW", "RDBSWLINIE", "RDBSWDOPPELPOLY", "RDBSWPOLYBLOCK", "BMPSW"};

class LinePage : public RepresentationPagesTest {
protected:
    // The mode of the selected button; "" for none.
    static QString selectedMode(const WDTAOBJVERWDARSTELLUNGLIN& page) {
        // Takes the first checked button of the three. If none is checked, as for the unknown
        // stored mode MARKIX, the loop ends and the result is empty.
        for (const char* mode : {"MARKI", "MARKI2", "MARKI3"}) {
            if (page.modeButton(QString::fromLatin1(mode))->isChecked()) {
                return QString::fromLatin1(mode);
            }
        }
        return QString();
    }
    static int selectedSide(const WDTAOBJVERWDARSTELLUNGLIN& page) {
        // Button 1 is asked first, so 1 wins over -1. Neither checked gives 0, which is what a
        // record with no stored side shows.
        return page.sideButton(1)->isChecked() ? 1 : page.sideButton(-1)->isChecked() ? -1 : 0;
    }
    // Which of the three kinds of controls are enabled.
    static QString enabledKinds(const tessarin::fennick::MyDataWindow& page) {
        // Builds one character per kind: the kind's letter when all its controls are enabled, "-"
        // when none are, "?" when only some are. For example, enabled mode and offset controls
        // with no block controls give "MO-". No expected value contains "?", so a kind that is
        // only partly enabled fails the comparison.
        const QStringList enabled = enabledControls(page);
        const auto all = [&enabled](const QStringList& names) {
            return std::all_of(names.begin(), names.end(),
                               [&](const QString& n) { return enabled.contains(n); });
        };
        const auto none = [&enabled](const QStringList& names) {
            return std::none_of(names.begin(), names.end(),
                                [&](const QString& n) { return enabled.contains(n); });
        };
        const auto kind = [&](const QStringList& names, const char* letter) {
            return all(names)    ? QString::fromLatin1(letter)
                   : none(names) ? QStringLiteral("-")
                                 : QStringLiteral("?");
        };
        return kind(ModeControls, "M") + kind(OffsetControls, "O") + kind(BlockControls, "B");
    }
    // The CAD program's registry names the support folders.
    void setSupportPath(const QStringList& folders) {
        // Writes three registry values in a chain: CurVer under the machine key names the
        // release's subkey, the profiles key's default value names the profile "Plan", and that
        // profile's General key holds the folders joined by ';'. ASSERT_EQ expects 0 from each
        // write and leaves this helper at the first write that returns anything else.
        tessarin::win::RegistryStore store;
        const QString release = QStringLiteral("Software\\Autodesk\\AutoCAD\\R15.0");
        ASSERT_EQ(store.setValue(tessarin::win::RootLocalMachine, release, QStringLiteral("CurVer"),
                                 tessarin::win::RegistryValue::string(QStringLiteral("ACAD-1:407"))),
                  0);
        // The subkey name here must equal the CurVer value written just above, or the profile path
        // leads nowhere.
        const QString profiles = release + QStringLiteral("\\ACAD-1:407\\Profiles");
        ASSERT_EQ(store.setValue(tessarin::win::RootCurrentUser, profiles, QString(),
                                 tessarin::win::RegistryValue::string(QStringLiteral("Plan"))),
                  0);
        ASSERT_EQ(store.setValue(tessarin::win::RootCurrentUser, profiles + QStringLiteral("\\Plan\\General"),
                                 QStringLiteral("ACAD"),
                                 tessarin::win::RegistryValue::string(folders.join(QLatin1Char(';')))),
                  0);
    }
    QString drawingFolder(const QString& name, const QStringList& drawings) {
        // Creates the folder and copies the one sample drawing under each given name. The names
        // keep their case, such as "baum.dwg" and "Zaun.dwg", so the block test can see the chosen
        // block come out upper-cased.
        const QString folder = path(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString& drawing : drawings) {
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/r2000_sample.dwg"),
                            folder + QLatin1Char('/') + drawing));
        }
        return folder;
    }
};

TEST_F(LinePage, AStoredModeSelectsItsKindSideAndPicture) {
    // The values follow pageFields' order: code, name, FLAECHE, MODE, MITSYMB, the two DARST
    // flags, RSFP1VSZ (the side), SYMB and SYMB2. So 03001 stores side -1, and 03003 stores side 1
    // with BAUM as start block and ZAUN as end block. 03008 is an area (FLAECHE 1), and all the
    // others are lines.
    makePageCatalogue({{"03000", "Bauweise, Baulinien, Baugrenzen", 0},
                       {"03001", "links versetzt", 2, "MARKI2", "", "", "", -1},
                       {"03002", "ohne Seite", 2, "MARKI2"},
                       {"03003", "mit Blöcken", 2, "MARKI3", "", "", "", 1, "BAUM", "ZAUN"},
                       {"03004", "ohne Modus", 2, ""},
                       {"03005", "Flächenmodus", 2, "HA_FL"},
                       {"03006", "unbekannt", 2, "MARKIX"},
                       {"03007", "Linie", 2, "MARKI "},
                       {"03008", "Fläche mit Symbol", 1, "FL_FL", "", "", "", 0, "BAUM"}});
    // kinds is the enabledKinds string that is expected, and lineType is the expected LINIENTYP.
    // The line type is only compared for lines.
    struct Case {
        const char* code;
        const char* selected;
        int side;
        const char* picture;
        const char* kinds;
        int lineType;
        const char* startBlock;
    };
    // An empty mode and an area mode such as HA_FL both show MARKI. "MARKI " with its trailing
    // blank shows MARKI too. The unknown MARKIX selects nothing and shows no picture. MARKI2 with
    // no side (03002) shows the same left-hand picture as with side -1.
    const Case cases[] = {
        {"03001", "MARKI2", -1, "BMPOVDARSTDOPPPOLYLI", "MO-", 2, ""},
        {"03002", "MARKI2", 0, "BMPOVDARSTDOPPPOLYLI", "MO-", 2, ""},
        {"03003", "MARKI3", 1, "BMPOVDARSTPOLYBLOCK", "M-B", 3, "BAUM"},
        {"03004", "MARKI", 0, "BMPOVDARSTLINIE", "M--", 1, ""},
        {"03005", "MARKI", 0, "BMPOVDARSTLINIE", "M--", 1, ""},
        {"03006", "", 0, "", "M--", 0, ""},
        {"03007", "MARKI", 0, "BMPOVDARSTLINIE", "M--", 1, ""},
        {"03008", "MARKI", 0, "BMPOVDARSTLINIE", "---", 0, ""},
    };
    // The stored MODE of each row, as field() reads it, trimmed: "MARKI " reads back as "MARKI".
    // It is indexed in step with cases, so both lists must keep the same order.
    const QStringList storedModes{"MARKI2", "MARKI2", "MARKI3", "", "HA_FL", "MARKIX", "MARKI", "FL_FL"};
    for (int i = 0; i < std::ssize(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.code);
        // The first call opens and shows the editor; each later call only selects the next record
        // and brings the line tab to the top.
        auto& page = showPage<WDTAOBJVERWDARSTELLUNGLIN>(QString::fromLatin1(c.code), LineTab);
        // Runs the editor's check as its timer would, so the enabling compared below is the state
        // after that check.
        periodicCheck();
        EXPECT_EQ(selectedMode(page), QString::fromLatin1(c.selected));
        EXPECT_EQ(selectedSide(page), c.side);
        EXPECT_EQ(page.pictureShown(), QString::fromLatin1(c.picture));
        // Only checked for cases that expect a picture; 03006 shows none.
        if (*c.picture != '\0') {
            // Every mode's picture fills the place of the pictures.
            const auto* place = page.findChild<QLabel*>(QStringLiteral("BMPSW"));
            EXPECT_EQ(place->pixmap().deviceIndependentSize().toSize(), place->size());
            EXPECT_EQ(place->size(), QSize(64, 64));
        }
        EXPECT_EQ(enabledKinds(page), QString::fromLatin1(c.kinds));
        // Only lines carry a line type. 03008 is an area, so its 0 is never compared.
        if (field("FLAECHE") == QLatin1String("2")) {
            EXPECT_EQ(state().LINIENTYP, c.lineType);
        }
        EXPECT_EQ(page.startBlockEdit()->text(), QString::fromLatin1(c.startBlock));
        // Only showing a record must leave MODE as stored, even where the page shows a different
        // mode, and must leave the server unchanged.
        EXPECT_EQ(field("MODE"), storedModes.at(i)) << "reading writes nothing";
        EXPECT_FALSE(editor->SERVER()->Changed());
    }
}

TEST_F(LinePage, ClicksWriteTheModeTheSideAndTheLineType) {
    makePageCatalogue({{"03000", "Bauweise, Baulinien, Baugrenzen", 0},
                       {"03001", "ohne Seite", 2, "MARKI2"},
                       {"03002", "ohne Modus", 2, ""}});
    auto& page = showPage<WDTAOBJVERWDARSTELLUNGLIN>(QStringLiteral("03001"), LineTab);
    ASSERT_EQ(page.pictureShown(), QStringLiteral("BMPOVDARSTDOPPPOLYLI"));
    // Clicking the mode that is already shown still writes it. With no side stored, the picture
    // switches to the right-hand one, while the side field stays 0.
    page.modeButton(QStringLiteral("MARKI2"))->click();
    EXPECT_EQ(page.pictureShown(), QStringLiteral("BMPOVDARSTDOPPPOLY"))
        << "no side shows the right-hand one";
    EXPECT_EQ(field("MODE"), QStringLiteral("MARKI2"));
    EXPECT_EQ(editor->SERVER()->FieldGet("RSFP1VSZ").toInt(), 0) << "the side is written back as it was";

    struct Step {
        QAbstractButton* button;
        const char* mode;
        int side;
        const char* picture;
        const char* kinds;
        int lineType;
    };
    // The steps act one after another on the same record. The side -1 set by the second step stays
    // through the mode clicks, so going back to MARKI2 shows the left-hand picture again.
    const Step steps[] = {
        {page.sideButton(1), "MARKI2", 1, "BMPOVDARSTDOPPPOLY", "MO-", 2},
        {page.sideButton(-1), "MARKI2", -1, "BMPOVDARSTDOPPPOLYLI", "MO-", 2},
        {page.modeButton("MARKI3"), "MARKI3", -1, "BMPOVDARSTPOLYBLOCK", "M-B", 3},
        {page.modeButton("MARKI"), "MARKI", -1, "BMPOVDARSTLINIE", "M--", 1},
        {page.modeButton("MARKI2"), "MARKI2", -1, "BMPOVDARSTDOPPPOLYLI", "MO-", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button->objectName().toStdString());
        step.button->click();
        EXPECT_EQ(field("MODE"), QString::fromLatin1(step.mode));
        EXPECT_EQ(editor->SERVER()->FieldGet("RSFP1VSZ").toInt(), step.side);
        EXPECT_EQ(page.pictureShown(), QString::fromLatin1(step.picture));
        EXPECT_EQ(enabledKinds(page), QString::fromLatin1(step.kinds));
        EXPECT_EQ(state().LINIENTYP, step.lineType);
    }
    screenshot(QStringLiteral("linear_doppelt_links"));

    // A record without a line mode shows "Linie"; the first click writes it.
    messages->queueAnswer(QMessageBox::No);
    // The earlier reference `page` is used again below, because the same tab page serves the next
    // record.
    showPage<WDTAOBJVERWDARSTELLUNGLIN>(QStringLiteral("03002"), LineTab);
    EXPECT_EQ(field("MODE"), QString());
    page.modeButton(QStringLiteral("MARKI"))->click();
    EXPECT_EQ(field("MODE"), QStringLiteral("MARKI"));
    EXPECT_TRUE(editBoxes().isEmpty());
}

TEST_F(LinePage, BlocksAreChosenFromTheSupportFoldersInUpperCase) {
    // Two support folders, each holding one drawing whose file name has a different case.
    setSupportPath({drawingFolder(QStringLiteral("support1"), {QStringLiteral("baum.dwg")}),
                    drawingFolder(QStringLiteral("support2"), {QStringLiteral("Zaun.dwg")})});
    makePageCatalogue({{"03000", "Bauweise, Baulinien, Baugrenzen", 0},
                       {"03001", "mit Blöcken", 2, "MARKI3", "", "", "", 1, "ALT", "ALT2"}});
    auto& page = showPage<WDTAOBJVERWDARSTELLUNGLIN>(QStringLiteral("03001"), LineTab);
    // The editor reads both folders from the registry values written above.
    ASSERT_EQ(editor->SUPPORTPATH().size(), 2);
    ASSERT_EQ(page.startBlockEdit()->text(), QStringLiteral("ALT"));

    const auto choose = [](const QString& fileName) {
        // Queues an answer for the next block chooser. It selects the row whose Name equals the
        // file name exactly, case included, and then presses OK. If no row matches, OK is pressed
        // with nothing selected.
        answerNextDialog<WDLGDWGCHOICE>([fileName](WDLGDWGCHOICE& chooser) {
            for (int row = 0; row < chooser.list()->ItemCount(); ++row) {
                if (chooser.list()->ItemText(row, "Name") == fileName) {
                    chooser.LISTVIEWMOUSEBUTTONDOWN(row);
                }
            }
            chooser.PBOK();
        });
    };
    choose(QStringLiteral("baum.dwg"));
    page.findChild<QPushButton*>(QStringLiteral("PBSWABLOCK"))->click();
    // The chosen "baum.dwg" becomes "BAUM": upper case, without the extension.
    EXPECT_EQ(page.startBlockEdit()->text(), QStringLiteral("BAUM"));
    EXPECT_EQ(field("SYMB"), QStringLiteral("BAUM"));

    choose(QStringLiteral("Zaun.dwg"));
    // The end-block button writes SYMB2 the same way, so "Zaun.dwg" becomes "ZAUN".
    page.findChild<QPushButton*>(QStringLiteral("PBSWEBLOCK"))->click();
    EXPECT_EQ(page.endBlockEdit()->text(), QStringLiteral("ZAUN"));
    EXPECT_EQ(field("SYMB2"), QStringLiteral("ZAUN"));

    // Cancelled: nothing changes.
    answerNextDialog<WDLGDWGCHOICE>([](WDLGDWGCHOICE& chooser) { chooser.PBABBRUCH(); });
    // The chooser is cancelled here, so the start block kept from the first choice must stay as it
    // is.
    page.findChild<QPushButton*>(QStringLiteral("PBSWABLOCK"))->click();
    EXPECT_EQ(field("SYMB"), QStringLiteral("BAUM"));
    EXPECT_EQ(page.startBlockEdit()->text(), QStringLiteral("BAUM"));

    // The arrow takes the start block as end block.
    page.findChild<QPushButton*>(QStringLiteral("PBNEHMEABLOCK"))->click();
    EXPECT_EQ(page.endBlockEdit()->text(), QStringLiteral("BAUM"));
    EXPECT_EQ(field("SYMB2"), QStringLiteral("BAUM"));

    // Typing into the start block writes at every change.
    type(page.startBlockEdit(), QStringLiteral("EICHE"));
    // The field must follow the text without leaving the edit, and no edit box may be raised.
    EXPECT_EQ(field("SYMB"), QStringLiteral("EICHE"));
    EXPECT_TRUE(editBoxes().isEmpty());
    screenshot(QStringLiteral("linear_bloecke"));
}

TEST_F(LinePage, OnlyALineCanBeEditedAndTheColourPartNeverShows) {
    // Over the installed catalogue: 01000 is a chapter heading, 01100 a group heading, 01001 an
    // area, 02001 a point and 03004 a line.
    installCatalogue();
    struct Case {
        const char* code;
        const char* kinds;
    };
    for (const Case& c : {Case{"01000", "---"}, Case{"01100", "---"}, Case{"01001", "---"},
                          Case{"02001", "---"}, Case{"03004", "M--"}}) {
        SCOPED_TRACE(c.code);
        auto& page = showPage<WDTAOBJVERWDARSTELLUNGLIN>(QString::fromLatin1(c.code), LineTab);
        periodicCheck();
        screenshot(QStringLiteral("linear_") + QString::fromLatin1(c.code));
        EXPECT_EQ(enabledKinds(page), QString::fromLatin1(c.kinds));
        // The page reports that all its controls are disabled exactly when no kind is enabled;
        // only the line has its mode controls enabled.
        EXPECT_EQ(page.ALLCONTROLSDISABLED(), QLatin1String(c.kinds) == QLatin1String("---"));
        for (const char* hidden : {"RBGFARBE", "RDBFLINIE", "SLEFABLOCK", "PBFEBLOCK", "FTDB", "FTRB"}) {
            const auto* control = page.findChild<QWidget*>(QString::fromLatin1(hidden));
            // A missing control stops the test here, before isHidden would be called on a null
            // pointer.
            ASSERT_NE(control, nullptr) << hidden;
            EXPECT_TRUE(control->isHidden()) << hidden;
            EXPECT_FALSE(enabledControls(page).contains(QString::fromLatin1(hidden))) << hidden;
        }
    }
}

} // namespace

} // namespace tessarin::editor
