// Zooming the real stand-in CAD program to a balance object: from the
// object explorer on every selection of an object, and from a balance page
// by "&Zeigen..." or, with AutoZoom in effect, by the click itself.
#include "balances/wdta_fl_bil.h"
#include "balances/wdta_fl_bil_table.h"
#include "balances/wexplobjtop.h"
#include "balances_fixture.h"
#include "cad_fixture.h"
#include "private_session_bus.h"
#include "registry/class_hkcu.h"

#include <QCheckBox>
#include <QPushButton>

using namespace tessarin::balances;
using namespace tessarin::balances::testing;
using tessarin::cadlink::test::CadFixture;
using tessarin::cadlink::test::PrivateSessionBus;
using tessarin::registry::Class_HKCU;

namespace {

// Registering the private session bus as a global environment makes gtest set it up once before
// the first test of this binary and tear it down after the last; the pointer exists only so the
// call runs during static initialisation.
const auto* bus = ::testing::AddGlobalTestEnvironment(new PrivateSessionBus);

class BalanceZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        cad.attach();
        // The journal is cleared after attaching, so the commands a test checks come only from its
        // own steps.
        cad.clearJournal();
        // As the expected commands show, row 0 of a page's list holds 1A2 and row 2 holds 1C4,
        // although 1C4 is written first.
        writeBalanceTable(folder(), QStringLiteral("FL"), QStringLiteral("PLAN1"), threeBalanceRecords());
    }
    // The trailing slash lets a file name be appended directly, as in folder() + "FL_PLAN1.DBF".
    QString folder() const { return cad.path(QStringLiteral("plan/")); }
    static void setQuickZoom(const QString& value) {
        Class_HKCU registry;
        registry.WriteString(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekt"),
                             QStringLiteral("QuickZoom"), value);
    }

    CadFixture cad{QStringLiteral("15")};
};

} // namespace

TEST_F(BalanceZoomTest, TheExplorerZoomsToEverySelectedObject) {
    WEXPLOBJTOP explorer(nullptr, folder(), QStringLiteral("PLAN1"));
    const QAbstractItemModel& model = *explorer.TreeModel();
    // Row 0 under the root is the areas group. Selecting it makes the group current but is not
    // expected to send a command: only one command follows in this test.
    const QModelIndex areas = model.index(0, 0, model.index(0, 0));
    explorer.TreeView()->setCurrentIndex(areas);
    EXPECT_EQ(explorer.currentItem(), QStringLiteral("FLAECHEN"));
    // Row 1 of the group is the second record written; its key is code plus id, "01100" + "1A2".
    explorer.TreeView()->setCurrentIndex(model.index(1, 0, areas));
    EXPECT_EQ(explorer.currentItem(), QStringLiteral("011001A2"));
    // The object id goes into the command quoted inside the Lisp call's string.
    EXPECT_EQ(cad.commandsRun(1), QStringList{QStringLiteral("COMMAND \"(C:OBJZEIG \\\"1A2\\\") \"")});
}

TEST_F(BalanceZoomTest, AutoZoomZoomsOnTheClickAndTheButtonOtherwise) {
    setQuickZoom(QStringLiteral("1"));
    // The window is opened with the third argument true while QuickZoom is "1", so clicking a row
    // zooms at once.
    WDTAFLBIL onTop(nullptr, folder() + QStringLiteral("FL_PLAN1.DBF"), true);
    WDTAFLBILTABLE* page = onTop.pages().value(0);
    ASSERT_NE(page, nullptr);
    page->LISTVIEWMOUSEBUTTONDOWN(2);
    // With the click zooming, the zoom button is left disabled.
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("PBZEIGEN"))->isEnabled());

    // This window is built without the third argument. Its click on row 0 does not zoom, although
    // QuickZoom is still "1"; only the button does.
    WDTAFLBIL ordinary(nullptr, folder() + QStringLiteral("FL_PLAN1.DBF"));
    WDTAFLBILTABLE* ordinaryPage = ordinary.pages().value(0);
    // The schema view is the first tab; the user goes to the list first.
    ordinary.tabs()->SELECTTAB(QStringLiteral("FORM"));
    ordinaryPage->LISTVIEWMOUSEBUTTONDOWN(0);
    ordinaryPage->findChild<QPushButton*>(QStringLiteral("PBZEIGEN"))->click();
    // The click on row 2 (1C4) comes first, then the button press on row 0 (1A2).
    EXPECT_EQ(cad.commandsRun(2), (QStringList{QStringLiteral("COMMAND \"(C:OBJZEIG \\\"1C4\\\") \""),
                                               QStringLiteral("COMMAND \"(C:OBJZEIG \\\"1A2\\\") \"")}));
}
