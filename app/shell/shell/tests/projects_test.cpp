// Opening projects: the recent list, the whole-name lookup, the open
// project windows and the active project.
#include "base/main_window.h"
#include "base/project_window_seam.h"
#include "base/shell_menu.h"
#include "base/shell_status_bar.h"
#include "gui/window_placement.h"
#include "shell/my_shell_window.h"
#include "shell/recent_projects.h"
#include "shell_test_support.h"
#include "tables/chk_projekt_db.h"
#include "tables/pm_db.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tessarin::shell {
namespace {

using testing::PublishedFolderTest;

// Builds a QStringList from UTF-8 literals so the tables below can hold names such as "Grünfläche
// Süd"; an empty literal stays an empty entry and stands for an unused place of the five-place
// recent list.
QStringList list(std::initializer_list<const char*> names) {
    QStringList result;
    for (const char* name : names) {
        result << QString::fromUtf8(name);
    }
    return result;
}

// Each case requires withOpened to put the opened name first, drop an equal name from further
// back, and push the fifth place out when the list is full. For example, opening "D" in A,B,C,D,E
// gives D,A,B,C,E. Matching is by whole name and case: "NORD" does not replace "Nord", and "Nord"
// does not replace "Nordstadt". An empty name changes nothing.
TEST(RecentProjectList, OpeningMovesTheNameToTheFront) {
    const struct {
        QStringList before;
        const char* opened;
        QStringList after;
    } cases[] = {
        {list({"", "", "", "", ""}), "A", list({"A", "", "", "", ""})},
        {list({"B", "A", "", "", ""}), "C", list({"C", "B", "A", "", ""})},
        {list({"A", "B", "C", "D", "E"}), "D", list({"D", "A", "B", "C", "E"})},
        {list({"A", "B", "C", "D", "E"}), "A", list({"A", "B", "C", "D", "E"})},
        {list({"A", "B", "C", "D", "E"}), "F", list({"F", "A", "B", "C", "D"})},
        {list({"A", "B", "C", "D", "E"}), "E", list({"E", "A", "B", "C", "D"})},
        {list({"Nord", "", "", "", ""}), "NORD", list({"NORD", "Nord", "", "", ""})},
        {list({"Nordstadt", "", "", "", ""}), "Nord", list({"Nord", "Nordstadt", "", "", ""})},
        {list({"A", "B", "", "", ""}), "", list({"A", "B", "", "", ""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        EXPECT_EQ(RecentProjects::withOpened(c.before, QString::fromUtf8(c.opened)), c.after);
    }
    // without closes the gap and pads the end with an empty place, so the list keeps five entries.
    EXPECT_EQ(RecentProjects::without(list({"A", "B", "C", "", ""}), QStringLiteral("B")),
              list({"A", "C", "", "", ""}));
}

// Fixture with a published folder whose project table holds five names, one of them "C  " with
// trailing blanks. Project windows come from a recording maker instead of the real one, so tests
// can check each request and the windows it produced.
class ProjectsTest : public PublishedFolderTest {
protected:
    void SetUp() override {
        PublishedFolderTest::SetUp();
        // The table check must pass before PM_DB records are appended.
        ASSERT_TRUE(tables::CHKPROJEKTDB());
        addProjects({"Nordstadt", "Grünfläche Süd", "A", "B", "C  "});
        // The lambda captures this and keeps ownership of each widget in windows_, while the main
        // window gets only the raw pointer.
        base::setProjectWindowMaker([this](QWidget*, const base::ProjectWindowRequest& request) {
            requests_ << request;
            auto* window = new QWidget;
            windows_.emplace_back(window);
            return window;
        });
        window_ = std::make_unique<MYSHELLWINDOW>();
    }
    // The main window goes before the widgets it was handed. The empty maker is restored last, so
    // no later test calls a lambda whose captured fixture no longer exists.
    void TearDown() override {
        window_.reset();
        windows_.clear();
        base::setProjectWindowMaker({});
        PublishedFolderTest::TearDown();
    }
    // ASSERT in this void helper ends only the helper, not the calling test.
    void addProjects(std::initializer_list<const char*> names) {
        tables::PM_DB table;
        ASSERT_TRUE(table.Used());
        for (const char* name : names) {
            ASSERT_TRUE(table.Append());
            EXPECT_TRUE(table.FieldPut("NAME", QString::fromUtf8(name)));
            ASSERT_TRUE(table.SaveRecord());
        }
    }
    // Search names in request order; the lookup in AProjectIsFoundOnlyByItsWholeName shows they
    // can differ in case from what the caller typed.
    QStringList openedSearchNames() const {
        QStringList names;
        for (const auto& request : requests_) {
            names << request.searchName;
        }
        return names;
    }

    std::unique_ptr<MYSHELLWINDOW> window_;
    QList<base::ProjectWindowRequest> requests_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

// Three opens in the order A,B,C leave the newest first in the recent list and make one window
// each.
TEST_F(ProjectsTest, OpeningWritesTheRecentListAndOpensTheWindowOnce) {
    for (const char* name : {"A", "B", "C"}) {
        window_->DATEIPROJEKTBEARBEITEN(QString::fromUtf8(name), QStringLiteral("TAB_INFO"));
    }
    EXPECT_EQ(RecentProjects::read(), list({"C", "B", "A", "", ""}));
    EXPECT_EQ(window_->StatusBar()->controlText(), QStringLiteral("3 Projekte geöffnet"));
    ASSERT_EQ(windows_.size(), 3u);
    EXPECT_EQ(windows_.back()->windowTitle(), QStringLiteral("C"));
    EXPECT_EQ(requests_.front().tab, QStringLiteral("TAB_INFO"));

    // The same project in another case: focused, not opened again, and a
    // name of its own in the recent list.
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("a"));
    // "a" finds the already open "A", so no fourth window is made. The recent list, which compares
    // by case, still gets "a" as a separate entry, and the fifth place stays empty until then.
    EXPECT_EQ(windows_.size(), 3u);
    EXPECT_EQ(RecentProjects::read(), list({"a", "C", "B", "A", ""}));
    // The open check ignores case, unlike the recent list.
    EXPECT_TRUE(window_->ISOPENPROJEKT(QStringLiteral("c")));
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

// "Nord" does not match "Nordstadt" by prefix. The box shows the name upper-cased, and only the
// earlier "Nordstadt" open reached the maker.
TEST_F(ProjectsTest, AProjectIsFoundOnlyByItsWholeName) {
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("Nordstadt"));
    messages_->clear();
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("Nord"));
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().front().caption, QStringLiteral("Projekt laden"));
    EXPECT_EQ(messages_->boxes().front().text, QStringLiteral("NORD nicht gefunden!"));
    EXPECT_EQ(openedSearchNames(), QStringList{QStringLiteral("NORDSTADT")});
    // The name that was not found left the list; the others stay.
    EXPECT_EQ(RecentProjects::read(), list({"Nordstadt", "", "", "", ""}));
    EXPECT_EQ(window_->StatusBar()->controlText(), QStringLiteral("1 Projekt geöffnet"));
}

// A name that names no project (from the CAD side, or a project another
// workstation deleted) takes no project's place in a full recent list: the
// list stays as it was, less that name where it stood in it.
TEST_F(ProjectsTest, AnUnknownNameLeavesTheOtherRecentProjectsInTheirPlaces) {
    // The three cases cover a full list without the name (unchanged), the name in second place
    // (removed, later names move up, an empty place is added at the end), and a short list without
    // it (unchanged).
    const struct {
        const char* name;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"Weg", list({"A", "B", "C", "Nordstadt", "Grünfläche Süd"}),
         list({"A", "B", "C", "Nordstadt", "Grünfläche Süd"})},
        {"Weg", list({"A", "Weg", "B", "C", "Nordstadt"}), list({"A", "B", "C", "Nordstadt", ""})},
        {"Weg", list({"A", "B", "", "", ""}), list({"A", "B", "", "", ""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.join(u',').toStdString());
        RecentProjects::write(c.before);
        messages_->clear();
        window_->DATEIPROJEKTBEARBEITEN(QString::fromUtf8(c.name));
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().front().text, QStringLiteral("WEG nicht gefunden!"));
        EXPECT_EQ(RecentProjects::read(), c.after);
    }
    // No window request is made for an unknown name in any case.
    EXPECT_TRUE(requests_.isEmpty());
}

// Three items with commands OPENPROJECT1..3 go before the exit item, at menu places 2 to 4.
TEST_F(ProjectsTest, ARecentItemOpensTheProjectItsCaptionNames) {
    RecentProjects::write(list({"A", "B", "C", "", ""}));
    base::ShellMenu* menu = window_->Menu();
    const int beenden = menu->idOfCommand(QStringLiteral("AUSIS"));
    for (int place = 1; place <= 3; ++place) {
        menu->insertItem(place + 1, QStringLiteral("&%1 x").arg(place),
                         QStringLiteral("OPENPROJECT%1").arg(place), QString(), beenden);
    }
    // Opening C reorders the list A,B,C to C,A,B, and the captions follow it.
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("C"));
    EXPECT_EQ(menu->item(2)->text(), QStringLiteral("&1 C"));
    EXPECT_EQ(menu->item(3)->text(), QStringLiteral("&2 A"));
    EXPECT_EQ(menu->item(4)->text(), QStringLiteral("&3 B"));
    // The third item now reads "&3 B" and opens B, so an item opens whatever its place holds in
    // the current list, not in the list it had when the item was inserted.
    menu->item(4)->trigger();
    EXPECT_EQ(openedSearchNames(), (QStringList{QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(windows_.back()->windowTitle(), QStringLiteral("B"));

    // A project that is gone drops out of the list and its item with it.
    RecentProjects::write(list({"Weg", "A", "", "", ""}));
    // "Weg" is not found, so it leaves the list. A moves to place 1, and the second item, whose
    // place is now empty, is hidden.
    menu->item(2)->trigger();
    EXPECT_EQ(RecentProjects::read(), list({"A", "", "", "", ""}));
    EXPECT_EQ(menu->item(2)->text(), QStringLiteral("&1 A"));
    EXPECT_FALSE(menu->item(3)->isVisible());
}

TEST_F(ProjectsTest, TenOpenProjectsAreCountedInTheStatusBar) {
    addProjects({"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"});
    for (int i = 1; i <= 10; ++i) {
        window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("P%1").arg(i));
    }
    EXPECT_EQ(window_->StatusBar()->controlText(), QStringLiteral("10 Projekte geöffnet"));
    // Removal matches case exactly, so "p1" removes nothing. The return value is the number still
    // open, and the count in the status bar stays at 10.
    EXPECT_EQ(window_->REMOVEPROJEKT(QStringLiteral("p1")), 10);
    EXPECT_EQ(window_->StatusBar()->controlText(), QStringLiteral("10 Projekte geöffnet"));
    EXPECT_EQ(window_->REMOVEPROJEKT(QStringLiteral("P1")), 9);
    EXPECT_EQ(window_->StatusBar()->controlText(), QStringLiteral("9 Projekte geöffnet"));
}

// Closing projects counts down; when the last is closed the status bar
// shows its permanent text again, not a project that is no longer open.
TEST_F(ProjectsTest, ClosingTheLastProjectLeavesNoCountInTheStatusBar) {
    // With the count at zero, the status bar falls back to this permanent text instead of keeping
    // "1 Projekt geöffnet".
    window_->StatusBar()->setPermanentText(QStringLiteral("Kardune Tessarin Manager"));
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("A"));
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("B"));
    EXPECT_EQ(window_->REMOVEPROJEKT(QStringLiteral("B")), 1);
    EXPECT_EQ(window_->StatusBar()->shownText(), QStringLiteral("1 Projekt geöffnet"));
    EXPECT_EQ(window_->REMOVEPROJEKT(QStringLiteral("A")), 0);
    EXPECT_TRUE(window_->StatusBar()->controlText().isEmpty());
    EXPECT_EQ(window_->StatusBar()->shownText(), QStringLiteral("Kardune Tessarin Manager"));
}

TEST_F(ProjectsTest, TheActiveProjectIsFoundByItsKey) {
    // CLOSEPROJEKT with no project open must do nothing rather than fail.
    window_->CLOSEPROJEKT(); // nothing open: nothing happens
    // The lower-case name opens the project, and the window takes its stored spelling as its
    // title.
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("grünfläche süd"));
    ASSERT_EQ(windows_.size(), 1u);
    QWidget* project = windows_.front().get();
    EXPECT_EQ(project->windowTitle(), QStringLiteral("Grünfläche Süd"));
    window_->REGISTERPROJECT(project);
    window_->setAKTIVESPROJEKT(project->windowTitle());
    window_->setACTIVEDOCUMENTNAME(project->windowTitle());
    // The key spells umlauts out and turns blanks into underscores, so "Grünfläche Süd" becomes
    // "Gruenflaeche_Sued". The open-projects collection finds the window by that key in upper
    // case.
    EXPECT_EQ(window_->AKTIVESPROJEKT(), QStringLiteral("Gruenflaeche_Sued"));
    EXPECT_EQ(window_->OPENPROJECTS()->Item(QStringLiteral("GRUENFLAECHE_SUED")), project);
    // Automation clients reach the object that answers for the window.
    QObject* document = window_->ACTIVEDOCUMENT();
    ASSERT_NE(document, nullptr);
    // Either the project window itself or a child object of it may answer for the document.
    EXPECT_TRUE(document == project || document->parent() == project);

    project->show();
    window_->CLOSEPROJEKT();
    EXPECT_FALSE(project->isVisible());
    // Once no document name is active, ACTIVEDOCUMENT answers nullptr; closing alone only hides
    // the window.
    window_->setACTIVEDOCUMENTNAME(QString());
    EXPECT_EQ(window_->ACTIVEDOCUMENT(), nullptr);
    window_->UNREGISTERPROJECT(project);
    EXPECT_EQ(window_->OPENPROJECTS()->Count(), 0);
}

// A project opened while another window has the focus (the wizard, the
// project explorer) comes in front of the project windows already open, and
// stays there when the planner comes back to the main window.
TEST_F(ProjectsTest, ANewProjectWindowOpensInFrontOfTheOpenOnes) {
    // Here the maker really places each window in the MDI area of the main window that owns the
    // request, so stacking order can be checked.
    base::setProjectWindowMaker([](QWidget* owner, const base::ProjectWindowRequest&) -> QWidget* {
        auto* window = new QWidget;
        gui::showInArea(base::MainWindow::of(owner)->MdiArea(), window, QSize(300, 200));
        return window;
    });
    window_->show();
    QApplication::setActiveWindow(window_.get());
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("A"));
    QWidget other;
    other.show();
    // Activation moves to another top-level window before B opens, as it does when the wizard or
    // explorer has the focus.
    QApplication::setActiveWindow(&other);
    window_->DATEIPROJEKTBEARBEITEN(QStringLiteral("B"));
    // Lets the pending activation and show events run, both before and after the main window is
    // active again.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window_.get());
    QCoreApplication::processEvents();

    // In stacking order the last frame is the topmost, so B must be on top and active.
    const QList<QMdiSubWindow*> frames = window_->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames.last()->widget()->windowTitle(), QStringLiteral("B"));
    EXPECT_EQ(window_->MdiArea()->activeSubWindow(), frames.last());
}

} // namespace
} // namespace tessarin::shell
