// The symbol and edge-signature pages inside the real designation editor:
// opening and moving through records of every topology with either page on
// top writes nothing, and the pages' tabs show whether they apply. With
// TESSARIN_SCREENSHOTS set, each page is saved as a picture per designation.
#include "editor/pages/wdta_obj_verw_rs.h"
#include "editor/pages/wdta_obj_verw_schab.h"
#include "editor/pages/wdta_obj_verw_symbole.h"
#include "page_owner_fixture.h"
#include "testing/widget_assertions.h"

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

using StylePagesInEditor = PageOwnerTest;

TEST_F(StylePagesInEditor, MovingThroughTheCatalogueWritesNothingAndTheTabsTellWhereThePagesApply) {
    makeStyleCatalogue();
    WDTAOBJVERW& window = open();
    // The editor's tab list is indexed directly: the symbol page is expected at index 3 and the
    // edge-signature page at 5, and the casts below fail the test if either index holds another
    // page.
    const QList<tessarin::fennick::MyDataWindow*> pages = window.Pages()->ATABS();
    auto* symbolPage = qobject_cast<WDTAOBJVERWSYMBOLE*>(pages.at(3));
    auto* edgePage = qobject_cast<WDTAOBJVERWRS*>(pages.at(5));
    ASSERT_NE(symbolPage, nullptr);
    ASSERT_NE(edgePage, nullptr);
    window.resize(900, 620);
    window.show();

    const QString shots = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
    struct Case {
        const char* code;
        const char* topology;
        bool symbolInUse, edgeInUse;
    };
    // Expectations follow the fixture's records: the symbol page applies only to 01103, an area
    // whose record sets MITSYMB, and to the point 03001; the edge page applies to the three areas
    // 01101, 01102 and 01103.
    const Case cases[] = {{"01000", "kapitel", false, false},    {"01101", "flaeche_rs", false, true},
                          {"01102", "flaeche_neu", false, true}, {"01103", "flaeche_symbol", true, true},
                          {"01104", "flaeche", false, false},    {"02001", "linie", false, false},
                          {"03001", "punkt", true, false}};
    // Each page is brought to the front once, and then every record is visited. This checks each
    // page both as the visible tab and as a hidden one.
    for (const int tab : {3, 5}) {
        window.tabControl()->setCurrentIndex(tab);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << tab << " " << c.code);
            window.selectCode(c.code);
            // CHKPBSAVE runs after each move so that the save button reflects the record; a
            // disabled button and an unchanged server show that neither page wrote while the
            // record was shown.
            window.CHKPBSAVE();
            EXPECT_EQ(!symbolPage->ALLCONTROLSDISABLED(), c.symbolInUse);
            EXPECT_EQ(!edgePage->ALLCONTROLSDISABLED(), c.edgeInUse);
            EXPECT_FALSE(window.SERVER()->Changed());
            EXPECT_FALSE(window.saveButton()->isEnabled());
            tessarin::testing::saveScreenshot(
                window, QStringLiteral("%1_%2").arg(tab == 3 ? QStringLiteral("symbol")
                                                             : QStringLiteral("randsignatur"),
                                                    QLatin1String(c.topology)));
        }
    }
    if (!shots.isEmpty()) {
        window.selectCode("03001");
        // The template page is made without a parent, directly over the window's server. It is
        // created after 03001 is selected, so it reads the point record.
        WDTAOBJVERWSCHAB templatePage(nullptr, 0, window.SERVER());
        templatePage.resize(620, 300);
        templatePage.show();
        tessarin::testing::saveScreenshot(templatePage, QStringLiteral("vorlage"));
    }
}

} // namespace

} // namespace tessarin::editor
