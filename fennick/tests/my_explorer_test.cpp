// The explorer window: its views made by class name, pane sizes by pane
// number and the views' events at the methods of the same names.
#include "fennick/my_explorer.h"
#include "gui/class_factory.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace tessarin::fennick {

// The Q_INVOKABLE constructor taking the owner is what lets the ClassFactory make this view from
// its meta-object once it is registered.
class PROJTREEVIEWTEST : public QTreeView {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PROJTREEVIEWTEST(QWidget* owner) : QTreeView(owner) {}
};

// Derived from MyListView, because ListView() hands the list view back as that type.
class PROJLISTVIEWTEST : public MyListView {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PROJLISTVIEWTEST(QWidget* owner) : MyListView(owner) {}
};

namespace {

// Each override records its event as text, so one list comparison checks both the order of the
// events and their arguments.
class RecordingExplorer : public MyExplorer {
public:
    using MyExplorer::MyExplorer;
    void TREEVIEWSELECTIONCHANGED(const QModelIndex& current, const QModelIndex&) override {
        events << "selection " + current.data().toString();
    }
    void TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item) override {
        events << "tree double " + item.data().toString();
    }
    void LISTVIEWCOLUMNCLICK(int column) override { events << QString("column %1").arg(column); }
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(int row) override { events << QString("double %1").arg(row); }
    QStringList events;
};

TEST(MyExplorer, ViewsByClassNamePanesAndEvents) {
    tessarin::gui::ClassFactory::registerClass(PROJTREEVIEWTEST::staticMetaObject);
    tessarin::gui::ClassFactory::registerClass(PROJLISTVIEWTEST::staticMetaObject);
    QWidget owner;
    // The list class is asked for as "ProjListViewTest" though it was registered as
    // PROJLISTVIEWTEST, so the lookup is expected to ignore case; with the flag true the tree pane
    // has a label, while the plain explorer below, made with false, has none.
    RecordingExplorer explorer(&owner, true, "PROJTREEVIEWTEST", "ProjListViewTest");
    EXPECT_NE(qobject_cast<PROJTREEVIEWTEST*>(explorer.TreeView()), nullptr);
    EXPECT_NE(qobject_cast<PROJLISTVIEWTEST*>(explorer.ListView()), nullptr);
    ASSERT_NE(explorer.PaneLabel(MyExplorer::TreePane), nullptr);
    // Pane number 3 is expected to give null rather than a label.
    EXPECT_EQ(explorer.PaneLabel(3), nullptr);

    explorer.resize(600, 400);
    explorer.move(0, 0);
    explorer.Show(MyExplorer::ShowCentered);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((explorer.frameGeometry().center() - screen.center()).manhattanLength(), 2) << "shown centred";
    explorer.SetPaneSize(QSize(200, 400), MyExplorer::TreePane);
    EXPECT_EQ(explorer.GetPaneSize(MyExplorer::TreePane).width(), 200);
    // Once the tree pane is given 200 of the 600 pixels, the list pane is expected to take more
    // than 300 of the rest.
    EXPECT_GT(explorer.GetPaneSize(MyExplorer::ListPane).width(), 300);

    const QModelIndex root = explorer.TreeModel()->appendTexts({"Kardune Tessarin-Projekte"});
    const QModelIndex plan = explorer.TreeModel()->appendTexts({"Plan Nord"}, root);
    explorer.TreeView()->expandAll();
    explorer.TreeView()->setCurrentIndex(root);
    // Emitting the signals directly stands in for mouse clicks, so no hit testing or real input is
    // needed.
    emit explorer.TreeView()->doubleClicked(plan);
    MyListView* list = explorer.ListView();
    list->AddColumn("NAME", "Name", 25);
    list->AddItem(-1, {{"NAME", "Plan 1"}});
    list->DetailsView()->header()->sectionClicked(0);
    emit list->DetailsView()->doubleClicked(list->Model()->index(0, 0));
    // The selection event comes first because setCurrentIndex ran before the double click.
    EXPECT_EQ(explorer.events, QStringList({"selection Kardune Tessarin-Projekte", "tree double Plan Nord",
                                            "column 0", "double 0"}));

    MyExplorer plain(nullptr, false);
    EXPECT_EQ(plain.PaneLabel(MyExplorer::TreePane), nullptr);
    EXPECT_NE(plain.ListView(), nullptr) << "the library's views without class names";
    // Unregistering keeps these classes from being found by name in later tests.
    tessarin::gui::ClassFactory::unregisterClass("PROJTREEVIEWTEST");
    tessarin::gui::ClassFactory::unregisterClass("PROJLISTVIEWTEST");
}

} // namespace

} // namespace tessarin::fennick

#include "my_explorer_test.moc"
