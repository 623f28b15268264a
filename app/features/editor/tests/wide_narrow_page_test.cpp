// The wide/narrow page over the installed catalogue, with support folders
// of real drawings and line types: which side can be edited, where the
// previews come from, and what the block and line-type choices store.
#include "editor/pages/wdta_obj_verw_darstellungbs.h"
#include "editor/styles/wdlg_dwg_choice.h"
#include "fennick/wdlg_auswahl.h"
#include "installed_catalogue_fixture.h"

#include <QImage>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// The black-and-white side's controls by object name, passed to checkEnabling together with the
// colour list below. The two flags in each of its cases say whether the first list and the second
// list are expected to be enabled.
const QStringList wideNarrowBlackAndWhite{"BS_LIN_SW", "FTBREITSW",     "FTSCHMAL_SW", "GRBSW",
                                          "OCXSW",     "PBSUCHELTP_SW", "PBSUCHESW",   "RS_BLK"};
const QStringList wideNarrowColour{"BS_LIN_F", "FTBREITF",     "FTSCHMAL_F", "GRBF",
                                   "OCXF",     "PBSUCHELTP_F", "PBSUCHEF",   "RS_BLK_F"};

// Installed-catalogue fixture with helpers that build support folders, open the wide/narrow page
// on a code, and answer the block and line-type choosers before the button that opens them is
// pressed.
class WideNarrowPage : public InstalledCatalogueTest {
protected:
    // Three support folders: "baum" in the second and third (different
    // drawings), "zaun" and a drawing without preview in the third, line
    // types in the first.
    void makeSupportFolders() {
        // The first folder holds no drawing, only PLAN.LIN with two line types, STRICHPUNKT and
        // the one-letter X, which the line-type test chooses between.
        first = supportFolder(
            "Eins", {}, {{"PLAN.LIN", "*STRICHPUNKT,__ . __\nA,.5,-.25,0,-.25\n*X,ein Zeichen\nA,.5,-.5\n"}});
        // "baum" is spelled in lower case here and in upper case in the third folder. This shows
        // that a block name is matched without regard to case and that the earlier folder wins.
        second = supportFolder("Zwei", {{"baum.dwg", "r2000_sample.dwg"}});
        third = supportFolder("Drei", {{"BAUM.DWG", "r2018_sample.dwg"}, {"Zaun.dwg", "r2010_line.dwg"}});
        // The list order is the search order for previews, so "Zwei" is looked at before "Drei".
        setSupportPath({first, second, third});
    }
    // The record must be selected before the page is shown, so that the page binds to that code's
    // record.
    WDTAOBJVERWDARSTELLUNGBS& openOn(const char* code) {
        open();
        editor->selectCode(code);
        return showPage<WDTAOBJVERWDARSTELLUNGBS>(WideNarrowTab);
    }
    // Chooses the listed drawing of that file name and folder in the next
    // block chooser.
    static void chooseDrawing(const QString& folder, const QString& fileName) {
        // The answer is queued for the next chooser of this type, so the call that opens the
        // chooser must come after it.
        answerNextDialog<WDLGDWGCHOICE>([folder, fileName](WDLGDWGCHOICE& chooser) {
            // Every row whose folder and file name both match gets a click. If none matches, OK is
            // still pressed with whatever the chooser had selected.
            for (int row = 0; row < chooser.entries().size(); ++row) {
                if (chooser.entries().at(row).folder == folder &&
                    chooser.entries().at(row).fileName == fileName) {
                    chooser.LISTVIEWMOUSEBUTTONDOWN(row);
                }
            }
            chooser.PBOK();
        });
    }
    // Makes the named entry in column 0 current, then confirms. A name not in the list leaves the
    // current row unchanged.
    static void chooseLineType(const QString& name) {
        answerNextDialog<tessarin::fennick::wdlgAuswahl>([name](tessarin::fennick::wdlgAuswahl& dialog) {
            const QAbstractItemModel* model = dialog.TextList()->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row, 0).data().toString() == name) {
                    dialog.TextList()->setCurrentIndex(model->index(row, 0));
                }
            }
            dialog.PBOK();
        });
    }

    // Absolute folder paths, filled by makeSupportFolders; they stay empty in tests that do not
    // call it.
    QString first, second, third;
};

// Each case gives a code, the MODE written to it (nullptr keeps the record's own MODE, noted in
// the trailing comment), and the expected enabling of the black-and-white and colour sides.
TEST_F(WideNarrowPage, ASideIsEditableOnlyWhenAnAreaDrawsItWideAndNarrow) {
    // The last case revisits 01103 after the chapter, so that disabling everything for a chapter
    // is shown not to stick.
    checkEnabling<WDTAOBJVERWDARSTELLUNGBS>(WideNarrowTab,
                                            {
                                                {"01101", "BS_FL", true, false},
                                                {"01102", "HA_BS", false, true},
                                                {"01103", "BS_BS", true, true},
                                                {"01201", nullptr, false, false}, // HA_FL
                                                {"03004", "BS_BS", false, false}, // a line
                                                {"02001", "BS_BS", false, false}, // a point
                                                {"01100", nullptr, false, false}, // a group heading
                                                {"01000", nullptr, false, false}, // a chapter: nothing at all
                                                {"01103", "BS_BS", true, true},   // its groups again after it
                                            },
                                            wideNarrowBlackAndWhite, wideNarrowColour);
}

// Blocks are written straight into the record rather than chosen, so the lookup rule alone decides
// which drawing is previewed.
TEST_F(WideNarrowPage, ThePreviewIsTheBlocksDrawingInTheFirstSupportFolderHoldingIt) {
    makeSupportFolders();
    struct Case {
        const char* block;
        QString drawing; // "" for an empty preview
        const char* tip;
    };
    // "BAUM" and "baum" both resolve to the second folder. Trailing blanks in "ZAUN  " are
    // ignored. A missing drawing gets a tip naming the block with ".DWG" appended. An empty block
    // gets an empty tip.
    const QList<Case> cases{
        {"BAUM", QStringLiteral("Zwei/baum.dwg"), nullptr},
        {"baum", QStringLiteral("Zwei/baum.dwg"), nullptr},
        {"ZAUN  ", QStringLiteral("Drei/Zaun.dwg"), nullptr},
        {"FEHLT", QString(), "FEHLT.DWG hat kein Voransichtsbild"},
        // A name that would reach outside the support folders is not looked for.
        {"../Drei/ZAUN", QString(), "../Drei/ZAUN.DWG hat kein Voransichtsbild"},
        {"", QString(), ""},
    };
    // BS_BS makes both sides wide and narrow, so both previews are checked below.
    changeRecord("01101", {{"MODE", "BS_BS"}});
    auto& page = openOn("01101");
    const QString support = dir.filePath(QStringLiteral("support")) + u'/';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Both block fields get the same name. RecordChanged then makes the page reload its
        // previews as it would on moving to a record.
        EXPECT_TRUE(editor->SERVER()->FieldPut("RS_BLK", QString::fromLatin1(c.block)));
        EXPECT_TRUE(editor->SERVER()->FieldPut("RS_BLK_F", QString::fromLatin1(c.block)));
        page.NOTIFY(tessarin::editor::EditorPage::RecordChanged);
        for (const char* side : {"SW", "F"}) {
            const controls::DWGCTRL& preview = page.preview(QLatin1String(side));
            // The expected path is the support root plus the relative drawing, or empty when no
            // preview is expected.
            const QString expected = c.drawing.isEmpty() ? QString() : support + c.drawing;
            EXPECT_EQ(preview.DWGNAME(), expected) << side;
            EXPECT_EQ(preview.control()->preview().isNull(), c.drawing.isEmpty()) << side;
            // A case with no tip expects the default "Voransicht von " followed by the drawing's
            // path.
            EXPECT_EQ(preview.control()->toolTip(), c.tip != nullptr
                                                        ? QString::fromUtf8(c.tip)
                                                        : QStringLiteral("Voransicht von ") + expected);
        }
    }
}

TEST_F(WideNarrowPage, WithoutSupportFoldersEveryPreviewStaysEmpty) {
    changeRecord("01101", {{"MODE", "BS_BS"}, {"RS_BLK", "BAUM"}});
    auto& page = openOn("01101");
    // makeSupportFolders is not called here, so the editor's support path is an empty list, and
    // blockDrawing finds nothing for any name.
    EXPECT_EQ(editor->SUPPORTPATH(), QStringList());
    EXPECT_EQ(page.preview("SW").DWGNAME(), QString());
    EXPECT_EQ(blockDrawing({}, QStringLiteral("BAUM")), QString());
}

// The record starts at "ALT" on both sides, so any change made by a chooser is visible.
TEST_F(WideNarrowPage, AChosenBlockIsStoredByItsUpperCaseNameAndShownFromTheFirstFolder) {
    makeSupportFolders();
    changeRecord("01101", {{"MODE", "BS_BS"}, {"RS_BLK", "ALT"}, {"RS_BLK_F", "ALT"}});
    auto& page = openOn("01101");
    auto* blackAndWhiteBlock = control<QLineEdit>(page, "RS_BLK");
    auto* colourBlock = control<QLineEdit>(page, "RS_BLK_F");

    // Cancelled: nothing changes.
    answerNextDialog<WDLGDWGCHOICE>([](WDLGDWGCHOICE& chooser) { chooser.PBABBRUCH(); });
    // A cancelled chooser neither rewrites the field nor marks the record changed.
    page.PBSUCHESW();
    EXPECT_EQ(blackAndWhiteBlock->text().trimmed(), QStringLiteral("ALT"));
    EXPECT_FALSE(editor->SERVER()->Changed());

    // Chosen from the third folder, shown from the second, which holds a
    // drawing of that name too.
    chooseDrawing(third, QStringLiteral("BAUM.DWG"));
    page.PBSUCHESW();
    EXPECT_EQ(blackAndWhiteBlock->text().trimmed(), QStringLiteral("BAUM"));
    EXPECT_EQ(editor->SERVER()->FieldGet("RS_BLK").toString().trimmed(), QStringLiteral("BAUM"));
    EXPECT_EQ(page.preview("SW").DWGNAME(), second + QStringLiteral("/baum.dwg"));

    // Choosing for the colour side leaves the black-and-white block as it was.
    chooseDrawing(third, QStringLiteral("Zaun.dwg"));
    page.PBSUCHEF();
    EXPECT_EQ(colourBlock->text().trimmed(), QStringLiteral("ZAUN"));
    EXPECT_EQ(page.preview("F").DWGNAME(), third + QStringLiteral("/Zaun.dwg"));
    EXPECT_EQ(blackAndWhiteBlock->text().trimmed(), QStringLiteral("BAUM"));

    // Saving writes both chosen names to the catalogue.
    editor->PBSAVE();
    EXPECT_EQ(stored("01101", "RS_BLK"), QStringLiteral("BAUM"));
    EXPECT_EQ(stored("01101", "RS_BLK_F"), QStringLiteral("ZAUN"));
}

TEST_F(WideNarrowPage, ABlockNameTypedByHandIsStoredAndPreviewedWhenTheRecordIsShownAgain) {
    makeSupportFolders();
    changeRecord("01101", {{"MODE", "BS_BS"}});
    auto& page = openOn("01101");
    type(control<QLineEdit>(page, "RS_BLK"), QStringLiteral("ZAUN"));
    // Typing does not refresh the preview at once. Only showing the record again, by selecting
    // another code and then coming back, looks the drawing up.
    EXPECT_EQ(page.preview("SW").DWGNAME(), QString());
    editor->PBSAVE();
    EXPECT_EQ(stored("01101", "RS_BLK"), QStringLiteral("ZAUN"));
    editor->selectCode("01102");
    editor->selectCode("01101");
    EXPECT_EQ(page.preview("SW").DWGNAME(), third + QStringLiteral("/Zaun.dwg"));
}

// The cases run in order on the same record. The one-letter type X is not stored, a cancel keeps
// the last value, the same choice twice stays stored, and "continuous" is stored as written. The
// colour field stays "ALT" throughout.
TEST_F(WideNarrowPage, ALineTypeChoiceOfMoreThanOneCharacterIsStored) {
    makeSupportFolders();
    changeRecord("01101", {{"MODE", "BS_BS"}, {"BS_LIN_SW", "ALT"}, {"BS_LIN_F", "ALT"}});
    auto& page = openOn("01101");
    EXPECT_TRUE(editor->LINETYPES().contains(QStringLiteral("STRICHPUNKT")))
        << editor->LINETYPES().join(u',').toStdString();
    struct Case {
        const char* name;
        const char* choice; // nullptr: cancel
        const char* blackAndWhite;
    };
    for (const Case& c :
         {Case{"ein Zeichen", "X", "ALT"}, Case{"abgebrochen", nullptr, "ALT"},
          Case{"gewählt", "STRICHPUNKT", "STRICHPUNKT"}, Case{"erneut gewählt", "STRICHPUNKT", "STRICHPUNKT"},
          Case{"continuous", "continuous", "continuous"}}) {
        SCOPED_TRACE(c.name);
        if (c.choice == nullptr) {
            answerNextDialog<tessarin::fennick::wdlgAuswahl>(
                [](tessarin::fennick::wdlgAuswahl& dialog) { dialog.PBABBRECHEN(); });
        } else {
            chooseLineType(QString::fromLatin1(c.choice));
        }
        page.PBSUCHELTP_SW();
        EXPECT_EQ(control<QLineEdit>(page, "BS_LIN_SW")->text().trimmed(),
                  QString::fromLatin1(c.blackAndWhite));
        EXPECT_EQ(editor->SERVER()->FieldGet("BS_LIN_SW").toString().trimmed(),
                  QString::fromLatin1(c.blackAndWhite));
        EXPECT_EQ(control<QLineEdit>(page, "BS_LIN_F")->text().trimmed(), QStringLiteral("ALT"));
    }
    // The colour side is set only after the loop, and saving must raise no message box.
    chooseLineType(QStringLiteral("STRICHPUNKT"));
    page.PBSUCHELTP_F();
    editor->PBSAVE();
    EXPECT_EQ(stored("01101", "BS_LIN_F"), QStringLiteral("STRICHPUNKT"));
    EXPECT_TRUE(messages->boxes().isEmpty()) << messages->boxes().first().caption.toStdString() << ": "
                                             << messages->boxes().first().text.toStdString();
}

// With the data dictionary files erased, the catalogue is rebuilt with only a code, a name, a flag
// and MODE. Each choice then yields one warning naming its missing field, and the record stays
// unchanged.
TEST_F(WideNarrowPage, AChoiceForAFieldTheCatalogueLacksIsReportedAndNothingChanges) {
    makeSupportFolders();
    // A catalogue of an older kind, without the wide/narrow fields, and no
    // data dictionary to bring it up to date.
    for (const char* file : {"DODIRID.DBF", "DODIRID.CDX", "DATABASE.DBF", "STRUCTURE.DBF", "INDEX.DBF"}) {
        erase(QString::fromLatin1(file));
    }
    makeCatalogue({{"01000", "Art der baulichen Nutzung", 0}, {"01101", "Reines Wohngebiet", 1, "BS_BS"}});
    auto& page = openOn("01101");

    chooseDrawing(third, QStringLiteral("Zaun.dwg"));
    page.PBSUCHESW();
    chooseLineType(QStringLiteral("STRICHPUNKT"));
    page.PBSUCHELTP_F();

    // Both warnings carry the same caption; the first names the block field and the second the
    // line-type field.
    const QList<tessarin::gui::MessageBoxRequest> boxes = boxesWith("Festsetzung bearbeiten");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0).kind, tessarin::gui::BoxKind::Warning);
    EXPECT_TRUE(boxes.at(0).text.contains(QStringLiteral("RS_BLK"))) << boxes.at(0).text.toStdString();
    EXPECT_TRUE(boxes.at(1).text.contains(QStringLiteral("BS_LIN_F"))) << boxes.at(1).text.toStdString();
    EXPECT_EQ(control<QLineEdit>(page, "RS_BLK")->text(), QString());
    EXPECT_EQ(control<QLineEdit>(page, "BS_LIN_F")->text(), QString());
    EXPECT_EQ(page.preview("SW").DWGNAME(), QString());
    EXPECT_FALSE(editor->SERVER()->Changed());
}

// Clicking the real buttons checks that they are connected to the chooser slots, which the other
// tests call directly.
TEST_F(WideNarrowPage, TheChoiceButtonsOpenTheirChoosers) {
    makeSupportFolders();
    changeRecord("01101", {{"MODE", "BS_BS"}});
    auto& page = openOn("01101");
    // The page is polished first, so its controls exist and are wired before the clicks.
    page.ensurePolished();
    chooseDrawing(second, QStringLiteral("baum.dwg"));
    control<QPushButton>(page, "PBSUCHEF")->click();
    EXPECT_EQ(editor->SERVER()->FieldGet("RS_BLK_F").toString().trimmed(), QStringLiteral("BAUM"));
    chooseLineType(QStringLiteral("STRICHPUNKT"));
    control<QPushButton>(page, "PBSUCHELTP_F")->click();
    EXPECT_EQ(editor->SERVER()->FieldGet("BS_LIN_F").toString().trimmed(), QStringLiteral("STRICHPUNKT"));
}

// The editor is shown on screen with previews loaded, then captured as a screenshot for a visual
// check.
TEST_F(WideNarrowPage, AsTheUserSeesIt) {
    makeSupportFolders();
    changeRecord("01101",
                 {{"MODE", "BS_FL"}, {"RS_BLK", "BAUM"}, {"RS_BLK_F", "ZAUN"}, {"BS_LIN_SW", "STRICHPUNKT"}});
    auto& page = openOn("01101");
    showEditor();
    EXPECT_FALSE(page.preview("SW").control()->preview().isNull());
    EXPECT_TRUE(control(page, "OCXSW")->isVisible());
    screenshot(QStringLiteral("breit_schmal"));
}

} // namespace

} // namespace tessarin::editor
