// The item model of the trees and lists, under Qt's model tester, which checks
// every signal and answer against the model's contract while the test works.
#include "fennick/item_tree_model.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessarin::fennick {

namespace {

// Each test gets a fresh model and its own fatal tester, so no rows or columns carry over between
// tests.
class ItemTreeModelTest : public ::testing::Test {
protected:
    ItemTreeModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ItemTreeModelTest, TreeOfRowsAtSeveralLevels) {
    model.appendColumn("Name");
    model.appendColumn("Nummer");
    const QModelIndex projects = model.appendTexts({"Kardune Tessarin-Projekte"});
    const QModelIndex plan = model.appendTexts({"Plan Nord", "17"}, projects);
    // The third text goes beyond the two columns and is dropped; the row still reads "18" in
    // column 1 and the column count stays 2.
    model.appendTexts({"Plan Süd", "18", "zu viel"}, projects);
    // The parent given is a column-1 cell, yet the checks below find the new row under the first
    // cell of plan.
    const QModelIndex drawing = model.appendTexts({"Zeichnung 1"}, plan.siblingAtColumn(1));

    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.rowCount(projects), 2);
    EXPECT_EQ(model.rowCount(plan.siblingAtColumn(1)), 0) << "rows hang under the first cell only";
    EXPECT_EQ(model.rowCount(plan), 1);
    EXPECT_EQ(drawing.parent(), plan);
    EXPECT_EQ(plan.parent(), projects);
    EXPECT_EQ(model.index(1, 1, projects).data().toString(), "18");
    EXPECT_EQ(model.columnCount(projects), 2);
    EXPECT_FALSE(model.index(2, 0, projects).isValid());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nummer");
    EXPECT_FALSE(model.flags(plan).testFlag(Qt::ItemIsEditable));

    model.appendColumn("Datum");
    EXPECT_EQ(model.index(0, 2, plan).data(), QVariant()) << "a new column is empty in every row";
    // Removing row 0 of two moves "Plan Süd" up to row 0, so there is no row 1 left and the second
    // removal fails.
    EXPECT_TRUE(model.removeRows(0, 1, projects));
    EXPECT_EQ(model.index(0, 0, projects).data().toString(), "Plan Süd");
    EXPECT_FALSE(model.removeRows(1, 1, projects));
    // clear removes the rows only; the three header columns stay.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
}

TEST_F(ItemTreeModelTest, CellsKeepTheirValuesByRole) {
    model.appendColumn("Name");
    QIcon icon;
    // One cell is given two roles at once; the later edits must leave the UserRole value 4 in
    // place.
    const QModelIndex row = model.appendRow({{{Qt::DisplayRole, "plan.dwg"}, {Qt::UserRole, 4}}});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(row, Qt::AlignRight, Qt::TextAlignmentRole));
    // EditRole writes the value that DisplayRole reads, and each successful setData emits one
    // dataChanged, which makes two.
    EXPECT_TRUE(model.setData(row, "neu.dwg", Qt::EditRole));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(row.data(Qt::DisplayRole).toString(), "neu.dwg");
    EXPECT_EQ(row.data(Qt::UserRole).toInt(), 4);
    EXPECT_EQ(row.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    EXPECT_FALSE(model.setData(QModelIndex(), "x"));

    EXPECT_TRUE(model.setHeaderData(0, Qt::Horizontal, "Zeichnung"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Zeichnung");
    // Only column 0 exists, so a header for column 1 is refused.
    EXPECT_FALSE(model.setHeaderData(1, Qt::Horizontal, "fehlt"));
}

} // namespace

} // namespace tessarin::fennick
