// The edge-signature page over a real catalogue: which half is in use for
// which designation, the corner representations read from the record and
// written by the picture buttons, the rotate box, the block choice and the
// take-over of the edge block.
#include "editor/pages/wdta_obj_verw_rs.h"
#include "page_owner_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// Wraps the PeriodicCheck notification, so a test can make the page re-read the mode without a
// record change.
class EdgeSignaturePage : public PageTest<WDTAOBJVERWRS> {
protected:
    void periodicCheck() const { page->NOTIFY(tessarin::editor::EditorPage::PeriodicCheck); }
};

// Each code selects a style catalogue record, and sw and farb give which halves are expected in
// use. For example, "01101" uses both, "01102" only farb, "01103" only sw, and the "02" and "03"
// codes use neither.
TEST_F(EdgeSignaturePage, EachHalfIsInUseOnlyForAnAreaWithABlockSignatureInItsVersion) {
    makeStyleCatalogue();
    openPage();
    struct Case {
        const char* code;
        bool sw, farb;
    };
    for (const Case& c : {Case{"01000", false, false}, Case{"01100", false, false}, Case{"01101", true, true},
                          Case{"01102", false, true}, Case{"01103", true, false}, Case{"01104", false, false},
                          Case{"02001", false, false}, Case{"03001", false, false}}) {
        SCOPED_TRACE(c.code);
        go(c.code);
        EXPECT_EQ(page->LSWAKTIV(), c.sw);
        EXPECT_EQ(page->LFARBAKTIV(), c.farb);
        // The controls follow the half flags: RS_BLK and RDBKONTURGESCHLOSSENSW go with sw, and
        // RS_BLK_F and RS_VSZ_F go with farb. With neither half in use, the page reports all
        // controls disabled.
        EXPECT_EQ(enabled("RS_BLK"), c.sw);
        EXPECT_EQ(enabled("RDBKONTURGESCHLOSSENSW"), c.sw);
        EXPECT_EQ(enabled("RS_BLK_F"), c.farb);
        EXPECT_EQ(enabled("RS_VSZ_F"), c.farb);
        EXPECT_EQ(page->ALLCONTROLSDISABLED(), !c.sw && !c.farb);
        // CHKDUMMY stays hidden for every record.
        EXPECT_FALSE(control("CHKDUMMY")->isVisible());
    }
    // A mode changed on the area page reaches the page with the next
    // periodic check, without a record change.
    go("01104");
    // "01104" had neither half in use. Setting LFARBUS in the fixture's shared state and then
    // running the periodic check turns only the farb half on.
    state.LFARBUS = true;
    periodicCheck();
    EXPECT_FALSE(page->LSWAKTIV());
    EXPECT_TRUE(page->LFARBAKTIV());
    EXPECT_TRUE(enabled("RS_BLK_F"));
}

// For "01101" the sw half is Closed and the farb half is WithElement. Minimum spacing opens only
// for the closed half, and the corner block and rotate box open only for the half with an element.
TEST_F(EdgeSignaturePage, TheRecordsRepresentationsDecideMinimumSpacingAndCornerElement) {
    makeStyleCatalogue();
    openPage();
    go("01101");
    EXPECT_EQ(page->swCorners(), EdgeCorners::Closed);
    EXPECT_EQ(page->farbCorners(), EdgeCorners::WithElement);
    EXPECT_TRUE(enabled("RS_MIN"));
    EXPECT_FALSE(enabled("RS_EBLK_SW"));
    EXPECT_FALSE(enabled("CHKDREHSW"));
    EXPECT_FALSE(enabled("RS_MIN_F"));
    for (const char* name : {"RS_EBLK_F", "PBNEHMEEBLKF", "PBSUCHEEBLKF", "CHKDREHF", "FTECKBLOCKF"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    // The rotate boxes are read from the record: sw is unchecked and farb is checked.
    EXPECT_FALSE(control<QCheckBox>("CHKDREHSW")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("CHKDREHF")->isChecked());
    EXPECT_EQ(control<QLineEdit>("RS_EBLK_F")->text(), "ECKE");
    // A stored "F" is not "T": the box stays unchecked.
    go("01103");
    // For "01103" the sw corners are WithoutElement, so neither minimum spacing nor the corner
    // block is enabled.
    EXPECT_EQ(page->swCorners(), EdgeCorners::WithoutElement);
    EXPECT_FALSE(control<QCheckBox>("CHKDREHSW")->isChecked());
    EXPECT_FALSE(enabled("RS_MIN"));
    EXPECT_FALSE(enabled("RS_EBLK_SW"));
}

TEST_F(EdgeSignaturePage, ARecordWithoutRepresentationShowsNoneWhateverWasShownBefore) {
    makeStyleCatalogue();
    openPage();
    go("01101");
    // Asserted first, so the next check proves that the page dropped the previous record's
    // representation rather than never having shown one.
    ASSERT_EQ(page->farbCorners(), EdgeCorners::WithElement);
    go("01102");
    EXPECT_EQ(page->farbCorners(), EdgeCorners::None);
    // With no representation, all three farb picture buttons are unpressed but still enabled, so
    // one can be chosen.
    for (const char* name : {"RDBKONTURGESCHLOSSENF", "RDBKONTUROFFENF", "RDBOHNEECKELEMENTF"}) {
        EXPECT_FALSE(control<QToolButton>(name)->isChecked()) << name;
        EXPECT_TRUE(enabled(name)) << name;
    }
    EXPECT_FALSE(enabled("RS_MIN_F"));
    EXPECT_FALSE(enabled("RS_EBLK_F"));
    // Showing it wrote nothing.
    EXPECT_FALSE(server->Changed());
    // RS_ABST0_F is still blank after trimming: showing the record wrote nothing.
    EXPECT_EQ(field("RS_ABST0_F").trimmed(), "");

    // Choosing "ohne Eckelement" stores it and leaves spacing and corner off.
    click("RDBOHNEECKELEMENTF");
    // "ohne Eckelement" writes the same "F" as an open contour. Only the corner element value, 0
    // here and 1 for open, tells the two apart.
    EXPECT_EQ(field("RS_ABST0_F"), "F");
    EXPECT_EQ(server->FieldGet("RSNB1ECKEF").toInt(), 0);
    EXPECT_EQ(page->farbCorners(), EdgeCorners::WithoutElement);
    EXPECT_FALSE(enabled("RS_MIN_F"));
    EXPECT_FALSE(enabled("RS_EBLK_F"));
    EXPECT_FALSE(enabled("CHKDREHF"));
}

TEST_F(EdgeSignaturePage, ThePictureButtonsWriteTheirCodesInTheirHalf) {
    makeStyleCatalogue();
    openPage();
    go("01101");
    struct Case {
        const char* button;
        const char* closedField;
        const char* cornerField;
        QString closed;
        int cornerElement;
        const char* minimumSpacing;
        const char* cornerBlock;
        bool spacing, corner;
    };
    // Each button writes a pair. The closed field gets "T" only for the closed contour, and the
    // corner field gets 1 only for the open one. Spacing is enabled only when closed, and the
    // corner block only when open. The sw rows run first, so the sw half ends on closed.
    const Case cases[] = {
        {"RDBKONTUROFFENSW", "RS_ABST0", "RSNB1ECKE", "F", 1, "RS_MIN", "RS_EBLK_SW", false, true},
        {"RDBOHNEECKELEMENTSW", "RS_ABST0", "RSNB1ECKE", "F", 0, "RS_MIN", "RS_EBLK_SW", false, false},
        {"RDBKONTURGESCHLOSSENSW", "RS_ABST0", "RSNB1ECKE", "T", 0, "RS_MIN", "RS_EBLK_SW", true, false},
        {"RDBKONTURGESCHLOSSENF", "RS_ABST0_F", "RSNB1ECKEF", "T", 0, "RS_MIN_F", "RS_EBLK_F", true, false},
        {"RDBKONTUROFFENF", "RS_ABST0_F", "RSNB1ECKEF", "F", 1, "RS_MIN_F", "RS_EBLK_F", false, true},
        {"RDBOHNEECKELEMENTF", "RS_ABST0_F", "RSNB1ECKEF", "F", 0, "RS_MIN_F", "RS_EBLK_F", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        EXPECT_EQ(field(c.closedField), c.closed);
        EXPECT_EQ(server->FieldGet(c.cornerField).toInt(), c.cornerElement);
        EXPECT_EQ(enabled(c.minimumSpacing), c.spacing);
        EXPECT_EQ(enabled(c.cornerBlock), c.corner);
    }
    // The other half kept what it had.
    EXPECT_EQ(page->swCorners(), EdgeCorners::Closed);
}

TEST_F(EdgeSignaturePage, TheRotateBoxWritesTOrOneBlank) {
    makeStyleCatalogue();
    openPage();
    go("01101");
    // An open contour comes first so that CHKDREHSW is in use, since the record's closed sw half
    // leaves it disabled. Unchecking writes a single blank, not "F".
    click("RDBKONTUROFFENSW");
    click("CHKDREHSW");
    EXPECT_EQ(field("RSECKDREH"), "T");
    click("CHKDREHSW");
    EXPECT_EQ(field("RSECKDREH"), " ");
    // CHKDREHF starts checked for "01101", so one click unchecks it and writes a blank.
    click("CHKDREHF");
    EXPECT_EQ(field("RSECKDREHF"), " ");
}

TEST_F(EdgeSignaturePage, TakingOverTheEdgeBlockCopiesWhatTheEditShowsEvenWhenEmpty) {
    makeStyleCatalogue();
    openPage();
    go("01101");
    // The take-over copies the half's block edit into its edge block field and edit. For farb that
    // is RS_BLK_F showing "ZAUNF". Clearing RS_BLK first shows that an empty edit is copied as it
    // is.
    page->PBNEHMEEBLKF();
    EXPECT_EQ(field("RS_EBLK_F").trimmed(), "ZAUNF");
    EXPECT_EQ(control<QLineEdit>("RS_EBLK_F")->text(), "ZAUNF");
    control<QLineEdit>("RS_BLK")->clear();
    page->PBNEHMEEBLKSW();
    EXPECT_EQ(field("RS_EBLK_SW").trimmed(), "");
    EXPECT_EQ(control<QLineEdit>("RS_EBLK_SW")->text(), "");
}

TEST_F(EdgeSignaturePage, AChosenBlockGoesIntoItsFieldAndACancelledChoiceChangesNothing) {
    makeStyleCatalogue();
    const QString folder = drawingFolder("blocks", {"kreuz.dwg", "Stern.dwg"});
    openPage({folder});
    go("01101");
    // The chosen file is stored without its extension and in upper case, so "Stern.dwg" gives
    // "STERN".
    chooseNextBlock("Stern.dwg");
    page->PBSUCHEDWGSW();
    EXPECT_EQ(field("RS_BLK").trimmed(), "STERN");
    EXPECT_EQ(control<QLineEdit>("RS_BLK")->text(), "STERN");
    chooseNextBlock("kreuz.dwg");
    page->PBSUCHEEBLKF();
    EXPECT_EQ(field("RS_EBLK_F").trimmed(), "KREUZ");
    // An empty choice cancels, and RS_BLK_F keeps "ZAUNF".
    chooseNextBlock("");
    page->PBSUCHEDWGF();
    EXPECT_EQ(field("RS_BLK_F").trimmed(), "ZAUNF");
    EXPECT_EQ(control<QLineEdit>("RS_BLK_F")->text(), "ZAUNF");
}

} // namespace

} // namespace tessarin::editor
