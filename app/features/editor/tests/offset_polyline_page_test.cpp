// The offset-polyline page over the installed catalogue: which version's
// values can be edited for which record, and that they reach the record.
#include "editor/pages/wdta_obj_verw_vp.h"
#include "installed_catalogue_fixture.h"

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// The black-and-white version's controls: colour button, width, distance and their two labels.
const QStringList offsetBlackAndWhite{"GRB5", "RS_PW_2", "RS_VSZP2", "TXTBREITE1", "TXTVERSATZ1"};
// The colour version's counterparts, in the same order.
const QStringList offsetColour{"GRB4", "RS_PW_1", "RS_VSZP1", "TXTBREITEF", "TXTVERSATZF"};

class OffsetPolylinePage : public InstalledCatalogueTest {};

TEST_F(OffsetPolylinePage, AVersionIsEditableOnlyWhenAnAreaDrawsItAsOffsetPolylineOrBoundarySignature) {
    // Each row gives a code, the MODE to set (nullptr means no MODE is given), and two flags that
    // line up with the two control lists passed last. In these rows, PO or US before the
    // underscore makes the black-and-white version editable, and after it the colour version:
    // PO_FL enables only black-and-white, HA_PO only colour. A line or a point stays disabled
    // whatever MODE holds.
    checkEnabling<WDTAOBJVERWVP>(OffsetPolylineTab,
                                 {
                                     {"01101", "PO_FL", true, false},
                                     {"01102", "US_US", true, true},
                                     {"01103", "HA_PO", false, true},
                                     {"01104", "KO_US", false, true},
                                     {"01201", nullptr, false, false}, // HA_FL
                                     {"03004", "PO_US", false, false}, // a line
                                     {"02001", "US_US", false, false}, // a point
                                     {"01100", nullptr, false, false}, // a group heading
                                 },
                                 offsetBlackAndWhite, offsetColour);
}

TEST_F(OffsetPolylinePage, NothingToEditDisablesEveryControlAndTheAreaPagesChoiceIsFollowed) {
    changeRecord("01101", {{"MODE", "FL_FL"}});
    open();
    auto& page = showPage<WDTAOBJVERWVP>(OffsetPolylineTab);
    editor->selectCode("01000"); // a chapter heading
    // A chapter heading gives topology 99, and nothing on the page is enabled.
    EXPECT_EQ(editor->STATE()->NTOPO, 99);
    EXPECT_EQ(enabledControls(page), QStringList());
    EXPECT_TRUE(control(page, "CHKDUMMY")->isHidden());

    editor->selectCode("01101");
    // FL_FL draws neither version as offset polyline or boundary signature, so nothing is enabled.
    EXPECT_EQ(enabledControls(page), QStringList());
    // The area page picks the colour boundary signature and tells the pages.
    editor->STATE()->LFARBUS = true;
    // MODE itself is unchanged. The notification makes the page read the state again, and LFARBUS
    // alone enables the colour controls.
    page.NOTIFY(tessarin::editor::EditorPage::ValueChanged, QStringLiteral("MODE"));
    EXPECT_EQ(enabledControls(page), offsetColour);
}

TEST_F(OffsetPolylinePage, TheValuesAreTheRecordsFields) {
    changeRecord("01101", {{"MODE", "PO_PO"}, {"RS_VSZP2", "0.5"}, {"RS_PW_1", "0.25"}});
    open();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWVP>(OffsetPolylineTab);
    // Compared trimmed, since the edits may show the field's padding.
    EXPECT_EQ(control<QLineEdit>(page, "RS_VSZP2")->text().trimmed(), QStringLiteral("0.5"));
    EXPECT_EQ(control<QLineEdit>(page, "RS_PW_1")->text().trimmed(), QStringLiteral("0.25"));
    type(control<QLineEdit>(page, "RS_VSZP1"), QStringLiteral("1.5"));
    type(control<QLineEdit>(page, "RS_PW_2"), QStringLiteral("0.35"));
    // The editor's periodic check while the user is still in the field
    // leaves what was typed.
    editor->CHKPBSAVE();
    EXPECT_EQ(control<QLineEdit>(page, "RS_VSZP1")->text(), QStringLiteral("1.5"));
    editor->PBSAVE();
    // Only the two typed values change; RS_VSZP2 keeps the stored 0.5.
    EXPECT_EQ(stored("01101", "RS_VSZP1"), QStringLiteral("1.5"));
    EXPECT_EQ(stored("01101", "RS_PW_2"), QStringLiteral("0.35"));
    EXPECT_EQ(stored("01101", "RS_VSZP2"), QStringLiteral("0.5"));
}

TEST_F(OffsetPolylinePage, ShowingThePagePutsTheFocusIntoTheBlackAndWhiteDistance) {
    changeRecord("01101", {{"MODE", "PO_FL"}, {"RS_VSZP2", "0.5"}, {"RS_PW_2", "0.25"}});
    open();
    showEditor();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWVP>(OffsetPolylineTab);
    // Lets the focus change that showing the page posts take effect before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->focusWidget(), control(page, "RS_VSZP2"));
    screenshot(QStringLiteral("versetzte_polylinien"));
}

} // namespace

} // namespace tessarin::editor
