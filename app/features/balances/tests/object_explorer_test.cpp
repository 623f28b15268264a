// The object explorer's tree over real balance tables.
#include "balances/object_tree.h"
#include "balances/wexplobjtop.h"
#include "balances_fixture.h"
#include "testing/widget_assertions.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>

using namespace tessarin::balances;
using namespace tessarin::balances::testing;

namespace {

// Each item as "text" or "text [key|id]" indented by its depth.
QStringList outline(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex(),
                    int depth = 0) {
    // The walk is depth first, so every item is followed by its whole subtree; each level indents
    // by two spaces, for example "  Flächen" at depth 1.
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex item = model.index(row, 0, parent);
        QString line = QString(depth * 2, QLatin1Char(' ')) + item.data().toString();
        // Only items that carry an object id get the "[key|id]" suffix. The root and the group
        // items have none.
        const QString id = item.data(ObjectIdRole).toString();
        if (!id.isEmpty())
            line += QStringLiteral(" [") + item.data(ItemKeyRole).toString() + QLatin1Char('|') + id +
                    QLatin1Char(']');
        lines << line << outline(model, item, depth + 1);
    }
    return lines;
}

} // namespace

TEST_F(BalancesTest, TheExplorerListsTheObjectsOfEveryTableWithRecords) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords());
    // The line table uses one decimal. Its record with an empty code is expected to be left out of
    // the tree.
    writeBalance(QStringLiteral("LI"), QStringLiteral("PLAN1"),
                 {record("03100", "Baugrenze", 12.5, "L1"), record("", "ohne Schlüssel", 3, "L2")}, 1);
    // The point table uses no decimals. Two records that differ only in id still give two items,
    // and points show no size.
    writeBalance(QStringLiteral("ME"), QStringLiteral("PLAN1"),
                 {record("05100", "Baum", 1, "P1"), record("05100", "Baum", 1, "P2")}, 0);
    WEXPLOBJTOP explorer(nullptr, dir.path(), QStringLiteral("PLAN1"));
    QAbstractItemModelTester tester(explorer.TreeModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // Sizes follow each table's decimals and German number format: 250.5 with two decimals gives
    // "250,50m²", and 12.5 with one gives "12,5m". Within a group the objects keep the order they
    // were written in, so 02200 stands before 01100.
    EXPECT_EQ(outline(*explorer.TreeModel()),
              (QStringList{"Kardune-Objekte", "  Flächen", "    02200 Mischgebiet (250,50m²) [022001C4|1C4]",
                           "    01100 Reines Wohngebiet (100,00m²) [011001A2|1A2]",
                           "    01100 Wohngebiet rein (50,00m²) [011001B7|1B7]", "  Linien",
                           "    03100 Baugrenze (12,5m) [03100L1|L1]", "  Punkte",
                           "    05100 Baum [05100P1|P1]", "    05100 Baum [05100P2|P2]"}));
    const QModelIndex root = explorer.TreeModel()->index(0, 0);
    EXPECT_TRUE(explorer.TreeView()->isExpanded(root));
    // The root starts expanded and its groups start folded.
    EXPECT_FALSE(explorer.TreeView()->isExpanded(explorer.TreeModel()->index(0, 0, root)));
    EXPECT_TRUE(root.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(explorer.windowTitle(), QStringLiteral("Kardune-Objekte"));
    // Constructing the explorer does not show it.
    EXPECT_FALSE(explorer.isVisible());
    // Shown, the tree fills the window and a long object text is not cut off.
    explorer.TreeView()->expandAll();
    explorer.SHOW();
    // When shown, the list view's container stays hidden and the tree takes the whole content
    // width.
    EXPECT_FALSE(explorer.ListView()->parentWidget()->isVisible());
    EXPECT_EQ(explorer.TreeView()->width(), explorer.contentsRect().width());
    // Row 1 of the areas group is "01100 Reines Wohngebiet (100,00m²)". The column must reach from
    // the item's indented left edge to the end of its text.
    const QModelIndex longest = explorer.TreeModel()->index(1, 0, explorer.TreeModel()->index(0, 0, root));
    EXPECT_GE(explorer.TreeView()->header()->sectionSize(0),
              explorer.TreeView()->visualRect(longest).left() +
                  explorer.TreeView()->sizeHintForIndex(longest).width());
    tessarin::testing::saveScreenshot(explorer, QStringLiteral("objekt_explorer"));
}

TEST_F(BalancesTest, TheExplorerShowsOnlyTablesWithRecordsAndRefusesOddNames) {
    // A table without records gives no group, so "Flächen" is missing here.
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN2"), {});
    writeBalance(QStringLiteral("ME"), QStringLiteral("PLAN2"), {record("05100", "Baum", 1, "P1")}, 0);
    WEXPLOBJTOP explorer(nullptr, dir.path(), QStringLiteral("PLAN2"));
    EXPECT_EQ(outline(*explorer.TreeModel()),
              (QStringList{"Kardune-Objekte", "  Punkte", "    05100 Baum [05100P1|P1]"}));
    // A name containing "../" is refused. Reloading rebuilds the tree from scratch, so the earlier
    // "Punkte" group is gone too and only the root remains.
    explorer.INITDATA(dir.path(), QStringLiteral("../PLAN2"));
    EXPECT_EQ(outline(*explorer.TreeModel()), QStringList{QStringLiteral("Kardune-Objekte")});
}

TEST_F(BalancesTest, TheExplorerComesBackWhereItWasHidden) {
    // No table is named "KEINE", so the tree is empty; only the window's placement is tested.
    WEXPLOBJTOP explorer(nullptr, dir.path(), QStringLiteral("KEINE"));
    explorer.SHOW();
    EXPECT_TRUE(explorer.VISIBLE());
    EXPECT_TRUE(explorer.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The first showing places the window at (10, 10).
    EXPECT_EQ(explorer.pos(), QPoint(10, 10));
    explorer.move(120, 80);
    explorer.HIDE();
    EXPECT_FALSE(explorer.isVisible());
    explorer.SHOW();
    // After HIDE, the next SHOW returns to where the window was moved, not to (10, 10).
    EXPECT_EQ(explorer.pos(), QPoint(120, 80));
    explorer.AUSBLENDEN();
    // After AUSBLENDEN, VISIBLE() reports false.
    EXPECT_FALSE(explorer.VISIBLE());
}
