// QuickZoom from the schema view against the real stand-in CAD program: an
// area selected in the tree zooms to its object while the balance window is
// on top with QuickZoom on; groups, the sum and an ordinary window send
// nothing.
#include "balances/schemas/wdta_fl_bil_schema.h"
#include "balances/wdta_fl_bil.h"
#include "cad_fixture.h"
#include "fennick/item_tree_model.h"
#include "private_session_bus.h"
#include "registry/class_hkcu.h"
#include "schema_fixture.h"

using namespace tessarin::balance_schemas::testing;
using tessarin::balance_schemas::WDTAFLBILSCHEMA;
using tessarin::balances::WDTAFLBIL;
using tessarin::cadlink::test::CadFixture;
using tessarin::cadlink::test::PrivateSessionBus;
using tessarin::registry::Class_HKCU;

namespace {

const auto* bus = ::testing::AddGlobalTestEnvironment(new PrivateSessionBus);

class SchemaZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        cad.attach();
        cad.clearJournal();
        Class_HKCU registry;
        registry.WriteString(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekt"),
                             QStringLiteral("QuickZoom"), QStringLiteral("1"));
        addSchema(1, QStringLiteral("Plan"));
        addRows(
            {sumRow(1, "Gesamt"), groupRow(1, "Wohnen", "GESAMT"), areaRow(1, "01100", "Reines", "WOHNEN")});
        tessarin::balances::testing::writeBalanceTable(folder(), QStringLiteral("FL"),
                                                       QStringLiteral("PLAN1"),
                                                       tessarin::balances::testing::threeBalanceRecords());
    }
    QString folder() const { return cad.path(QStringLiteral("plan/")); }
    // Selects the tree's items from the top down: the sum, the group, then
    // the group's areas.
    static void selectEverything(WDTAFLBILSCHEMA* view) {
        const QAbstractItemModel* model = view->treeModel();
        const QModelIndex sum = model->index(0, 0);
        const QModelIndex group = model->index(0, 0, sum);
        view->tree()->setCurrentIndex(sum);
        view->tree()->setCurrentIndex(group);
        for (int row = 0; row < model->rowCount(group); ++row)
            view->tree()->setCurrentIndex(model->index(row, 0, group));
    }

    CadFixture cad{QStringLiteral("15")};
};

} // namespace

TEST_F(SchemaZoomTest, OnlyAreasZoomAndOnlyOnTop) {
    WDTAFLBIL ordinary(nullptr, folder() + QStringLiteral("FL_PLAN1.DBF"));
    ASSERT_NE(ordinary.schemaPage(), nullptr);
    selectEverything(ordinary.schemaPage());

    WDTAFLBIL onTop(nullptr, folder() + QStringLiteral("FL_PLAN1.DBF"), true);
    ASSERT_EQ(onTop.schemaPage()->fold().entries.size(), 4);
    selectEverything(onTop.schemaPage());
    // The group's areas, the most recent first: by descending balance order.
    EXPECT_EQ(cad.commandsRun(2), (QStringList{QStringLiteral("COMMAND \"(C:OBJZEIG \\\"1B7\\\") \""),
                                               QStringLiteral("COMMAND \"(C:OBJZEIG \\\"1A2\\\") \"")}));
}
