// The project explorer window in the base's fake main window: its slot in
// the main window, the tree's menu states, opening projects and files
// through the main window, deleting (open project refused, Yes and No, a
// refused record lock), and the refresh when the project list changed, and
// dragging a tree node.
#include "explorer_test_support.h"
#include "projects/projekt_explorer.h"
#include "testing/widget_assertions.h"
#include "win/upper_name.h"
#include "xbase/lock_table.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

namespace tessarin::projects {
namespace {

using testing::ProjectRow;

class ProjektExplorerTest : public testing::ProjectsTest {
protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        drawings_ = makeFolder(QStringLiteral("Nordstadt/CAD"));
        addProject({QStringLiteral("Nordstadt"), 7, drawings_, thisComputer(), QDate(2024, 3, 5),
                    QStringLiteral("10:20:30")});
        addProject(
            {QStringLiteral("Süd"), 8, makeFolder(QStringLiteral("Sued/CAD")), thisComputer(), {}, {}});
    }
    void TearDown() override {
        delete explorer_;
        ProjectsTest::TearDown();
    }
    // As the main window's command opens it: a window of its own, holding
    // the main window's project-chooser slot.
    PROJEKTEXPLORER* openExplorer() {
        explorer_ = new PROJEKTEXPLORER(mainWindow_.get());
        mainWindow_->setNPROJEKTLADEN(explorer_->handle());
        explorer_->show();
        return explorer_;
    }
    // What the explorer asked the main window to open: name, page, file.
    QList<QStringList> openRequests() const { return mainWindow_->openRequests; }
    QModelIndex project(long number) const { return explorer_->treeModel()->projectIndex(number); }
    QModelIndex folder(long number, ProjectFolder which) const {
        return explorer_->treeModel()->index(static_cast<int>(which), 0, project(number));
    }
    void click(const QModelIndex& node) {
        explorer_->TreeView()->setCurrentIndex(node);
        explorer_->TREEVIEWMOUSEBUTTONDOWN(node);
    }

    QString drawings_;
    QPointer<PROJEKTEXPLORER> explorer_;
};

TEST_F(ProjektExplorerTest, TheExplorerFreesTheMainWindowsSlotWhenItCloses) {
    PROJEKTEXPLORER* first = openExplorer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Projekt-Explorer"));
    EXPECT_EQ(mainWindow_->projectChooser(), first);

    first->close();
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(explorer_.isNull());
    EXPECT_NE(openExplorer(), nullptr);
}

// The explorer opens in the middle of the screen, wholly on it, wherever
// the main window stands (a window system may place a new window anywhere,
// or over its owner).
TEST_F(ProjektExplorerTest, OpensCentredOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    mainWindow_->setGeometry(QRect(screen.topLeft() + QPoint(10, 10), QSize(500, 400)));
    mainWindow_->show();
    openExplorer();
    EXPECT_TRUE(explorer_->isWindow());
    EXPECT_TRUE(screen.contains(explorer_->frameGeometry()));
    EXPECT_LE((explorer_->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(*explorer_));
}

TEST_F(ProjektExplorerTest, ProjectCommandsFollowTheClickedNode) {
    openExplorer();
    // The explorer starts on the root, listing the projects.
    EXPECT_FALSE(explorer_->contextMenu()->projectCommandsEnabled());
    EXPECT_EQ(explorer_->listModel()->rowCount(), 2);
    click(folder(7, ProjectFolder::Texte));
    EXPECT_TRUE(explorer_->contextMenu()->projectCommandsEnabled());
    EXPECT_EQ(explorer_->currentProject(), QStringLiteral("Nordstadt"));
    click(explorer_->treeModel()->rootIndex());
    EXPECT_FALSE(explorer_->contextMenu()->projectCommandsEnabled());
    EXPECT_TRUE(explorer_->currentProject().isEmpty());
    EXPECT_TRUE(explorer_->ListView()->DetailsView()->isColumnHidden(ProjectListModel::Groesse));
}

// The keys choose as the mouse does, in the tree and in the list of the
// projects, and Enter opens what is chosen.
TEST_F(ProjektExplorerTest, TheArrowKeysChooseAProjectAndEnterOpensIt) {
    openExplorer();
    QTreeView* tree = explorer_->TreeView();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(explorer_->currentProject(), QStringLiteral("Nordstadt"));
    EXPECT_TRUE(explorer_->contextMenu()->projectCommandsEnabled());
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_EQ(openRequests().size(), 1);
    EXPECT_EQ(openRequests().at(0), (QStringList{"Nordstadt", "TAB_INFO", ""}));
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_FALSE(explorer_->contextMenu()->projectCommandsEnabled());

    QTreeView* list = explorer_->ListView()->DetailsView();
    ASSERT_EQ(explorer_->listModel()->rowCount(), 2);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(explorer_->currentProject(), QStringLiteral("Süd"));
    EXPECT_EQ(tree->currentIndex(), project(8));
    EXPECT_TRUE(explorer_->contextMenu()->projectCommandsEnabled());
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(openRequests().size(), 2);
    EXPECT_EQ(openRequests().at(1).mid(0, 2), (QStringList{"Süd", "TAB_INFO"}));
}

TEST_F(ProjektExplorerTest, EmptyTableShowsOnlyTheRootWithProjectCommandsOff) {
    for (const QString& name : projectNames()) {
        tables::PM_DB table;
        table.SetOrder(QStringLiteral("PROJEKTE"));
        ASSERT_TRUE(table.Seek(win::upperName(name)));
        table.RLock(table.RecNo());
        ASSERT_TRUE(table.Delete());
        EXPECT_TRUE(table.Commit());
        table.Unlock(table.RecNo());
    }
    openExplorer();
    EXPECT_EQ(explorer_->treeModel()->rowCount(explorer_->treeModel()->rootIndex()), 0);
    EXPECT_FALSE(explorer_->contextMenu()->projectCommandsEnabled());
}

TEST_F(ProjektExplorerTest, DoubleClicksOpenTheProjectOnTheFolderPageWithTheFile) {
    QFile drawing(drawings_ + QStringLiteral("Plan1.dwg"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.close();
    openExplorer();
    click(folder(7, ProjectFolder::Zeichnungen));
    ASSERT_EQ(explorer_->listModel()->rowCount(), 1);
    explorer_->LISTVIEWMOUSEBUTTONDOUBLECLICK(0);
    ASSERT_EQ(openRequests().size(), 1);
    EXPECT_EQ(openRequests().at(0), (QStringList{"Nordstadt", "Zeichnungen", "Plan1.dwg"}));

    // A project chosen in the projects list opens on its information page.
    click(explorer_->treeModel()->rootIndex());
    explorer_->LISTVIEWMOUSEBUTTONDOWN(1);
    EXPECT_EQ(explorer_->currentProject(), QStringLiteral("Süd"));
    EXPECT_EQ(explorer_->TreeView()->currentIndex(), project(8));
    explorer_->LISTVIEWMOUSEBUTTONDOUBLECLICK(1);
    ASSERT_EQ(openRequests().size(), 2);
    EXPECT_EQ(openRequests().at(1).mid(0, 2), (QStringList{"Süd", "TAB_INFO"}));
}

// Double clicks in the tree: a project opens on its information page, a
// folder opens its project on the folder's page, the root opens nothing.
TEST_F(ProjektExplorerTest, DoubleClicksInTheTreeOpenProjectsAndFolders) {
    openExplorer();
    QTreeView* tree = explorer_->TreeView();
    // A click, then the double-click event itself: whether QTest's synthetic
    // second press counts as a double click depends on its timestamps, which
    // is not what this test is about.
    const auto doubleClick = [tree](const QModelIndex& node) {
        tree->scrollTo(node);
        const QPoint at = tree->visualRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        const QPointF global = tree->viewport()->mapToGlobal(QPointF(at));
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &second);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &release);
    };
    doubleClick(project(7));
    ASSERT_EQ(openRequests().size(), 1);
    EXPECT_EQ(openRequests().at(0), (QStringList{"Nordstadt", "TAB_INFO", ""}));
    doubleClick(explorer_->treeModel()->rootIndex());
    EXPECT_EQ(openRequests().size(), 1);
    // The double clicks folded nodes; the folder is shown again.
    tree->expandAll();
    doubleClick(folder(8, ProjectFolder::Raster));
    ASSERT_EQ(openRequests().size(), 2);
    EXPECT_EQ(openRequests().at(1).mid(0, 2), (QStringList{"Süd", "Raster"}));
}

TEST_F(ProjektExplorerTest, DeletingAsksAndRefusesAnOpenProjectWhateverItsCase) {
    openExplorer();
    mainWindow_->openProjects << QStringLiteral("nordSTADT");
    click(project(7));
    explorer_->PROJEKTLOESCHEN();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).text,
              QStringLiteral("Ein geöffnetes Projekt kann nicht gelöscht werden!"));
    mainWindow_->REMOVEPROJEKT(QStringLiteral("nordSTADT"));

    messages_->queueAnswer(QMessageBox::No);
    explorer_->PROJEKTLOESCHEN();
    EXPECT_EQ(messages_->boxes().last().text,
              QStringLiteral("Wollen Sie das Projekt Nordstadt wirklich löschen?"));
    EXPECT_EQ(projectNames().size(), 2);

    messages_->queueAnswer(QMessageBox::Yes);
    explorer_->PROJEKTLOESCHEN();
    EXPECT_EQ(projectNames(), QStringList({"Süd"}));
    EXPECT_FALSE(project(7).isValid());
    // Only the record goes; the folders stay.
    EXPECT_TRUE(QDir(drawings_).exists());
}

TEST_F(ProjektExplorerTest, DeletingALockedRecordIsRefused) {
    xbase::LockTable::setWaitLimit(std::chrono::milliseconds(50));
    openExplorer();
    tables::PM_DB other;
    ASSERT_TRUE(other.SetOrder(QStringLiteral("PROJEKTE")));
    ASSERT_TRUE(other.Seek(QStringLiteral("NORDSTADT")));
    ASSERT_TRUE(other.RLock(other.RecNo()));
    click(project(7));
    messages_->queueAnswer(QMessageBox::Yes);
    explorer_->PROJEKTLOESCHEN();
    other.Unlock(other.RecNo());
    xbase::LockTable::setWaitLimit(std::chrono::seconds(10));
    EXPECT_TRUE(messages_->boxes().last().text.contains(QStringLiteral("kann jetzt nicht gelöscht werden")));
    EXPECT_EQ(projectNames().size(), 2);
}

TEST_F(ProjektExplorerTest, MissingDrawingsFolderIsShownWithoutAskingAndTheTreeFollowsChanges) {
    openExplorer();
    addProject({QStringLiteral("Verschwunden"), 9, QString(), thisComputer(), {}, {}});
    explorer_->refreshWhenChanged();
    EXPECT_FALSE(project(9).isValid()); // nobody reported a change

    mainWindow_->setPROJEKTCHANGED(true);
    explorer_->refreshWhenChanged();
    EXPECT_FALSE(mainWindow_->PROJEKTCHANGED());
    ASSERT_TRUE(project(9).isValid());
    EXPECT_FALSE(project(9).data(ProjectTreeModel::ReachableRole).toBool());
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

// F5 rebuilds the tree at once, as a reported change does a second later:
// the node chosen before is chosen again under its project's new name, with
// the list beside it, so that the project opens by the name the table
// holds; a node whose project is gone gives way to the root.
TEST_F(ProjektExplorerTest, F5AndAReportedChangeRebuildTheTreeWithTheChosenNodeChosenAgain) {
    openExplorer();
    explorer_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(explorer_));
    QFile drawing(path(QStringLiteral("Sued/CAD/PLAN.DWG")));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.close();
    click(folder(8, ProjectFolder::Zeichnungen));
    ASSERT_EQ(explorer_->currentProject(), QStringLiteral("Süd"));
    setFolderField(QStringLiteral("Süd"), QStringLiteral("NAME"), QStringLiteral("Maßnahme µ 2"));

    QTest::keyClick(explorer_->TreeView(), Qt::Key_F5);
    EXPECT_EQ(explorer_->currentProject(), QStringLiteral("Maßnahme µ 2"));
    EXPECT_EQ(explorer_->TreeView()->currentIndex(), folder(8, ProjectFolder::Zeichnungen));
    EXPECT_EQ(project(8).data().toString(), QStringLiteral("Maßnahme µ 2"));
    ASSERT_EQ(explorer_->listModel()->rowCount(), 1);
    EXPECT_EQ(explorer_->listModel()->nameAt(0), QStringLiteral("PLAN.DWG"));
    explorer_->PROJEKTOEFFNEN();
    ASSERT_EQ(openRequests().size(), 1);
    EXPECT_EQ(openRequests().last().first(), QStringLiteral("Maßnahme µ 2"));

    {
        tables::PM_DB table;
        ASSERT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
        ASSERT_TRUE(table.Seek(win::upperName(QStringLiteral("Maßnahme µ 2"))));
        ASSERT_TRUE(table.RLock(table.RecNo()));
        ASSERT_TRUE(table.Delete());
        ASSERT_TRUE(table.Commit());
        table.Unlock(table.RecNo());
    }
    mainWindow_->setPROJEKTCHANGED(true);
    explorer_->refreshWhenChanged();
    EXPECT_TRUE(explorer_->currentProject().isEmpty());
    EXPECT_EQ(explorer_->TreeView()->currentIndex(), explorer_->treeModel()->rootIndex());
    ASSERT_EQ(explorer_->listModel()->rowCount(), 1);
    EXPECT_EQ(explorer_->listModel()->nameAt(0), QStringLiteral("Nordstadt"));
    explorer_->PROJEKTOEFFNEN();
    EXPECT_EQ(openRequests().size(), 1);
}

// Dragging a tree node shows the node under the pointer as the drop target
// while the dragged image follows the pointer; the selection stays, and
// releasing drops nothing.
TEST_F(ProjektExplorerTest, DraggingANodeHighlightsTheNodeUnderThePointerAndDropsNothing) {
    openExplorer();
    explorer_->show();
    QTreeView* tree = explorer_->TreeView();
    tree->expand(project(8));
    QWidget* viewport = tree->viewport();
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    const auto centre = [&](const QModelIndex& node) {
        return tree->visualRect(node).center();
    };
    const QModelIndex dragged = project(7);
    const QModelIndex target = folder(8, ProjectFolder::Raster);
    ASSERT_TRUE(tree->visualRect(target).isValid());

    mouse(QEvent::MouseButtonPress, centre(dragged), Qt::LeftButton);
    EXPECT_EQ(explorer_->currentProject(), QStringLiteral("Nordstadt"));
    // A twitch of the hand is no drag.
    mouse(QEvent::MouseMove, centre(dragged) + QPoint(1, 0), Qt::LeftButton);
    EXPECT_FALSE(explorer_->TreeDragging());

    mouse(QEvent::MouseMove, centre(target), Qt::LeftButton);
    ASSERT_TRUE(explorer_->TreeDragging());
    EXPECT_EQ(explorer_->DropHighlight(), target);
    EXPECT_TRUE(explorer_->DragImage()->isVisible());
    EXPECT_TRUE(explorer_->DragImage()->geometry().contains(centre(target)));
    // The image is the node's icon and text, not the selected node's coloured
    // bar, which would cover the target's text.
    const QImage image = explorer_->DragImage()->pixmap().toImage();
    const QRgb highlight = tree->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int highlighted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            highlighted += image.pixel(x, y) == highlight ? 1 : 0;
    EXPECT_LT(highlighted, image.width() * image.height() / 10);
    // Its icon is as large as the tree's: the icon alone fills the first
    // columns, from top to bottom as far as the tree's icon size reaches.
    const qreal ratio = explorer_->DragImage()->pixmap().devicePixelRatio();
    const int small = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < qRound(small * ratio); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT((bottom - top + 1) / ratio, small);
    EXPECT_LE((bottom - top + 1) / ratio, tree->iconSize().height());
    tessarin::testing::saveScreenshot(*tree, QStringLiteral("explorer_ziehen"));
    // The drag selects nothing on its way.
    EXPECT_EQ(tree->currentIndex(), dragged);
    EXPECT_EQ(explorer_->currentProject(), QStringLiteral("Nordstadt"));
    tessarin::testing::saveScreenshot(*explorer_, QStringLiteral("projekt_explorer_ziehen"));

    // Off the nodes the drop target stays; over another node it moves.
    mouse(QEvent::MouseMove, QPoint(centre(target).x(), viewport->height() - 2), Qt::LeftButton);
    EXPECT_EQ(explorer_->DropHighlight(), target);
    mouse(QEvent::MouseMove, centre(project(8)), Qt::LeftButton);
    EXPECT_EQ(explorer_->DropHighlight(), project(8));

    mouse(QEvent::MouseButtonRelease, centre(project(8)), Qt::NoButton);
    EXPECT_FALSE(explorer_->TreeDragging());
    EXPECT_FALSE(explorer_->DropHighlight().isValid());
    EXPECT_EQ(tree->currentIndex(), dragged);
    EXPECT_EQ(explorer_->treeModel()->rowCount(project(7)), 6);
    EXPECT_EQ(explorer_->treeModel()->rowCount(project(8)), 6);
    EXPECT_EQ(projectNames(), QStringList({"Nordstadt", "Süd"}));

    // Moving without a pressed button drags nothing.
    mouse(QEvent::MouseMove, centre(target), Qt::NoButton);
    EXPECT_FALSE(explorer_->TreeDragging());
    EXPECT_FALSE(explorer_->DropHighlight().isValid());
}

} // namespace
} // namespace tessarin::projects
