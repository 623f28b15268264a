// The balance window over real tables: which pages it shows, its refusal,
// the AutoZoom setting, the zoom button's state, the count of open windows.
#include "balances/balance_list_model.h"
#include "balances/balance_window_makers.h"
#include "balances/schemas/wdta_fl_bil_schema.h"
#include "balances/wdta_fl_bil.h"
#include "balances/wdta_fl_bil_table.h"
#include "balances_fixture.h"
#include "fake_application_state.h"
#include "fennick/grid_line_delegate.h"
#include "gui/menu_bar_keys.h"
#include "gui/window_placement.h"
#include "preview_closer.h"
#include "projects/shared/balance_windows.h"
#include "registry/class_hkcu.h"
#include "testing/widget_assertions.h"
#include "xbase/table.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using namespace tessarin::balances;
using namespace tessarin::balances::testing;
using tessarin::registry::Class_HKCU;

namespace {

const QString projektKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekt");

class BalanceWindowTest : public BalancesTest {
protected:
    void TearDown() override {
        for (const QPointer<WDTAFLBIL>& window : windows_)
            delete window.data();
        BalancesTest::TearDown();
    }

    WDTAFLBIL* open(const QString& name = QStringLiteral("PLAN"), bool onTop = false,
                    const QString& folder = QString()) {
        const QString target = folder.isEmpty() ? dir.path() + QStringLiteral("/") : folder;
        auto* window =
            new WDTAFLBIL(nullptr, target + QStringLiteral("FL_") + name + QStringLiteral(".DBF"), onTop);
        windows_ << window;
        return window;
    }

    static QStringList tabTexts(WDTAFLBIL* window) {
        QStringList result;
        for (int i = 0; i < window->tabs()->count(); ++i)
            result << window->tabs()->tabText(i);
        return result;
    }

    static void setQuickZoom(const QString& value) {
        Class_HKCU registry;
        registry.WriteString(projektKey, QStringLiteral("QuickZoom"), value);
    }
    static QString storedQuickZoom() {
        Class_HKCU registry;
        return registry.GetString(projektKey, QStringLiteral("QuickZoom"));
    }

    QList<QPointer<WDTAFLBIL>> windows_;
};

// Another program appending objects to a balance table, one whole record at
// a time (written, keyed and released), as the CAD side does while it
// writes a balance: from the first append until it is told to stop, 60 s at
// the most.
class AppendingProgram {
public:
    explicit AppendingProgram(const QString& table) {
        const std::string path = table.toStdString();
        if (::pipe(appending_) != 0 || ::pipe(stop_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0)
            ::_exit(appendUntilStopped(path));
        // Only the child writes there: its end ends the wait for its first record.
        ::close(appending_[1]);
        appending_[1] = -1;
    }
    ~AppendingProgram() {
        if (pid_ > 0 && stop() != 0)
            ADD_FAILURE() << "the appending program failed";
        for (int fd : {appending_[0], appending_[1], stop_[0], stop_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    AppendingProgram(const AppendingProgram&) = delete;
    AppendingProgram& operator=(const AppendingProgram&) = delete;

    // Whether the first record was appended; false once the program ended
    // without one. However long a loaded machine takes: the test's time
    // limit bounds the wait.
    bool appending() {
        char c = 0;
        ssize_t got = -1;
        while (pid_ > 0 && (got = ::read(appending_[0], &c, 1)) < 0 && errno == EINTR) {
        }
        return got == 1;
    }
    // Ends the appending; its exit code (0: every append succeeded).
    int stop() {
        if (pid_ <= 0)
            return -1;
        if (::write(stop_[1], "s", 1) != 1)
            ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // One record appended, or the first step that failed.
    static tessarin::xbase::Status appendRecord(tessarin::xbase::Table& table, const std::string& id) {
        using tessarin::xbase::Value;
        for (auto step : std::initializer_list<std::function<tessarin::xbase::Status()>>{
                 [&] { return table.append(); }, [&] { return table.fieldPut("CODE_NR", Value("01100")); },
                 [&] { return table.fieldPut("BEZEICHN", Value("Nachgetragen")); },
                 [&] { return table.fieldPut("FLAECHE", Value(1)); },
                 [&] { return table.fieldPut("OBJ_ID", Value(id)); }, [&] { return table.commit(); },
                 [&] {
                     return table.unlock();
                 }}) {
            if (auto status = step(); !status)
                return status;
        }
        return tessarin::xbase::Status::success();
    }

    // Appends until told to stop. A record refused because the window holds
    // the table or its index for a moment (it rebuilds the tags as it opens)
    // is written again, as any program sharing the table does; any other
    // failure ends the appending, and the program says why.
    int appendUntilStopped(const std::string& path) const {
        using namespace tessarin::xbase;
        Status status = Status::success();
        auto table = Table::open(path, OpenOptions{true, false, "DBFCDX"}, status);
        if (!table)
            return 1;
        pollfd stop{stop_[0], POLLIN, 0};
        for (int i = 0; i < 1000000; ++i) {
            const std::string id = "9" + std::to_string(i);
            while (!(status = appendRecord(*table, id))) {
                if (status.message().find("gesperrt") == std::string::npos) {
                    std::fprintf(stderr, "the appending program: %s\n", status.message().c_str());
                    return 2;
                }
                ::sched_yield();
            }
            if (i == 0 && ::write(appending_[1], "a", 1) != 1)
                return 3;
            if (::poll(&stop, 1, 0) == 1)
                break;
        }
        return table->close() ? 0 : 4;
    }

    pid_t pid_ = -1;
    int appending_[2] = {-1, -1};
    int stop_[2] = {-1, -1};
};

} // namespace

TEST_F(BalanceWindowTest, ShowsOnePagePerTableWithRecords) {
    struct Case {
        const char* name;
        bool area, emptyArea, line, quantity;
        QStringList tabs;
        const char* selected;
    };
    const Case cases[] = {
        {"ALLE",
         true,
         false,
         true,
         true,
         {"Schematische Darstellung Flächen", "Tabelle Flächen", "Tabelle Linien", "Tabelle Mengen"},
         "Schematische Darstellung Flächen"},
        {"NURME", false, false, false, true, {"Tabelle Mengen"}, "Tabelle Mengen"},
        {"LEERFL", false, true, true, false, {"Tabelle Linien"}, "Tabelle Linien"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        if (c.area || c.emptyArea)
            writeBalance(QStringLiteral("FL"), name, c.area ? threeRecords() : QList<BalanceRecord>{});
        if (c.line)
            writeBalance(QStringLiteral("LI"), name, threeRecords());
        if (c.quantity)
            writeBalance(QStringLiteral("ME"), name, threeRecords(), 0);
        WDTAFLBIL* window = open(name);
        ASSERT_FALSE(window->refused());
        EXPECT_EQ(tabTexts(window), c.tabs);
        EXPECT_EQ(window->tabs()->tabText(window->tabs()->currentIndex()), QString::fromUtf8(c.selected));
        // Bound to the area table whenever it exists, also an empty one.
        EXPECT_EQ(window->Server() != nullptr, c.area || c.emptyArea);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Bilanz"));
    }
    EXPECT_TRUE(messages->boxes().isEmpty());
}

// Each page of the window at the size it opens with.
TEST_F(BalanceWindowTest, EveryPageShowsItsControlsWhole) {
    for (const char* kind : {"FL", "LI", "ME"}) {
        writeBalance(QString::fromLatin1(kind), QStringLiteral("PLAN"), threeRecords());
    }
    WDTAFLBIL* window = open();
    window->Show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " min "
        << window->minimumSizeHint().width() << " on " << screen.width() << "x" << screen.height();
    for (int tab = 0; tab < window->tabs()->count(); ++tab) {
        window->tabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*window)) << "tab " << tab;
        // Every column of a list is seen whole, the object's id included.
        if (const auto* list =
                window->tabs()->currentWidget()->findChild<QTreeView*>(QStringLiteral("LVBILANZ"))) {
            EXPECT_TRUE(tessarin::testing::everyColumnWhole(*list)) << "tab " << tab;
        }
        tessarin::testing::saveScreenshot(*window, QStringLiteral("bilanz_%1").arg(tab + 1));
        // Made as small as its layout allows.
        const QSize before = window->size();
        window->resize(window->minimumSizeHint());
        QCoreApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*window)) << "smallest, tab " << tab;
        tessarin::testing::saveScreenshot(*window, QStringLiteral("bilanz_klein_%1").arg(tab + 1));
        window->resize(before);
    }
}

// Escape closes the window from wherever the focus stands, as
// "&Abbrechen" does.
TEST_F(BalanceWindowTest, EscapeClosesTheWindow) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    QPointer<WDTAFLBIL> window = open();
    window->Show();
    window->tabs()->setCurrentIndex(1);
    QTreeView* list = window->pages().first()->findChild<QTreeView*>(QStringLiteral("LVBILANZ"));
    ASSERT_NE(list, nullptr);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(WDTAFLBIL::openWindows(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The lists draw grid lines as the program's other lists do, their headings
// can be moved, and a click selects the whole row.
TEST_F(BalanceWindowTest, TheListsHaveGridLinesMovableHeadingsAndWholeRows) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    writeBalance(QStringLiteral("ME"), QStringLiteral("PLAN"), threeRecords(), 0);
    WDTAFLBIL* window = open();
    ASSERT_EQ(window->pages().size(), 2);
    for (WDTAFLBILTABLE* page : window->pages()) {
        const auto* list = page->findChild<QTreeView*>(QStringLiteral("LVBILANZ"));
        ASSERT_NE(list, nullptr);
        EXPECT_NE(qobject_cast<tessarin::fennick::GridLineDelegate*>(list->itemDelegate()), nullptr);
        EXPECT_TRUE(list->header()->sectionsMovable());
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    }
}

// The schema view and the list show the same records, each once, also while
// another program appends to the area table as the window opens: the view's
// count and the rows it could not place are exactly the list's rows.
TEST_F(BalanceWindowTest, BothAreaPagesShowTheSameRecordsWhileAnotherProgramWrites) {
    const QString table = writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    AppendingProgram writer(table);
    ASSERT_TRUE(writer.appending());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        WDTAFLBIL* window = open();
        ASSERT_NE(window->schemaPage(), nullptr);
        ASSERT_FALSE(window->pages().isEmpty());
        const BalanceRows& listed = window->pages().first()->listModel()->balance();
        // No schema is defined here, so the view reports every record.
        const tessarin::balance_schemas::SchemaFold& fold = window->schemaPage()->fold();
        QStringList listedCodes;
        for (const BalanceRow& row : listed.rows)
            listedCodes << row.code;
        EXPECT_EQ(fold.recordCount, listed.rows.size());
        EXPECT_EQ(fold.missingCodes, listedCodes);
        EXPECT_GT(listed.rows.size(), 3);
        delete window;
    }
    EXPECT_EQ(writer.stop(), 0);
}

TEST_F(BalanceWindowTest, NothingToShowIsSaidAndTheWindowCloses) {
    writeBalance(QStringLiteral("LI"), QStringLiteral("LEER"), {});
    QPointer<WDTAFLBIL> window = open(QStringLiteral("LEER"));
    ASSERT_TRUE(window->refused());
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, QStringLiteral("Kardune - Bilanzierung"));
    EXPECT_EQ(messages->boxes().at(0).text,
              QStringLiteral("Keine Bilanzdaten vorhanden!\r\nIch kann keine Bilanz anzeigen."));
    window->Show();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(WDTAFLBIL::openWindows(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(BalanceWindowTest, SiblingsAreFoundBesideAFolderNamedLikeAPrefix) {
    const QString folder = dir.path() + QStringLiteral("/FL_Projekt/");
    writeBalance(QStringLiteral("LI"), QStringLiteral("PLAN"), threeRecords(), 2, folder);
    WDTAFLBIL* window = open(QStringLiteral("PLAN"), false, folder);
    EXPECT_EQ(tabTexts(window), QStringList{QStringLiteral("Tabelle Linien")});
}

TEST_F(BalanceWindowTest, ATableThatCannotBeOpenedIsReported) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    QFile broken(path(QStringLiteral("ME_PLAN.DBF")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a table");
    broken.close();
    WDTAFLBIL* window = open();
    EXPECT_EQ(tabTexts(window), (QStringList{"Schematische Darstellung Flächen", "Tabelle Flächen"}));
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_TRUE(messages->boxes().at(0).text.contains(QStringLiteral("ME_PLAN.DBF")));
    EXPECT_TRUE(messages->boxes().at(0).text.contains(QStringLiteral("kann nicht geöffnet werden")));
}

TEST_F(BalanceWindowTest, AutoZoomStartsFromTheRegistryAndIsStoredAtOnce) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    struct Case {
        const char* stored; // nullptr: no value
        bool checked;
    };
    const Case cases[] = {{nullptr, true}, {"0", false}, {"1", true}, {"", true}, {"nein", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored)
            setQuickZoom(QString::fromLatin1(c.stored));
        WDTAFLBIL* window = open(QStringLiteral("PLAN"), true);
        EXPECT_EQ(window->QUICKZOOM(), c.checked);
        delete window;
    }
    WDTAFLBIL* window = open(QStringLiteral("PLAN"), true);
    auto* box = window->findChild<QCheckBox*>(QStringLiteral("CHKZOOM"));
    window->Show();
    EXPECT_TRUE(box->isVisible());
    box->click();
    EXPECT_EQ(storedQuickZoom(), QStringLiteral("0"));
    box->click();
    EXPECT_EQ(storedQuickZoom(), QStringLiteral("1"));
    // An ordinary window hides the box but still reads the stored state.
    setQuickZoom(QStringLiteral("0"));
    WDTAFLBIL* ordinary = open();
    ordinary->Show();
    EXPECT_FALSE(ordinary->findChild<QCheckBox*>(QStringLiteral("CHKZOOM"))->isVisible());
    EXPECT_FALSE(ordinary->QUICKZOOM());
}

TEST_F(BalanceWindowTest, ZoomButtonNeedsASelectionAndNoQuickZoom) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    setQuickZoom(QStringLiteral("0"));
    WDTAFLBIL* window = open(QStringLiteral("PLAN"), true);
    window->Show();
    WDTAFLBILTABLE* page = window->pages().value(0);
    ASSERT_NE(page, nullptr);
    auto* zoom = page->findChild<QPushButton*>(QStringLiteral("PBZEIGEN"));
    EXPECT_FALSE(zoom->isEnabled());
    page->LISTVIEWMOUSEBUTTONDOWN(-1);
    EXPECT_FALSE(zoom->isEnabled());
    page->LISTVIEWMOUSEBUTTONDOWN(2);
    EXPECT_EQ(page->selectedId(), QStringLiteral("1C4"));
    EXPECT_TRUE(zoom->isEnabled());
    // A click on no row keeps the selection.
    page->LISTVIEWMOUSEBUTTONDOWN(-1);
    EXPECT_EQ(page->selectedId(), QStringLiteral("1C4"));
    // Checking AutoZoom disables the button at once, unchecking enables it.
    auto* box = window->findChild<QCheckBox*>(QStringLiteral("CHKZOOM"));
    box->click();
    EXPECT_FALSE(zoom->isEnabled());
    box->click();
    EXPECT_TRUE(zoom->isEnabled());
    // Not on top: the stored AutoZoom state does not count.
    setQuickZoom(QStringLiteral("1"));
    WDTAFLBIL* ordinary = open();
    WDTAFLBILTABLE* ordinaryPage = ordinary->pages().value(0);
    ordinaryPage->LISTVIEWMOUSEBUTTONDOWN(0);
    EXPECT_TRUE(ordinaryPage->findChild<QPushButton*>(QStringLiteral("PBZEIGEN"))->isEnabled());
}

TEST_F(BalanceWindowTest, CopyPutsThePageBalanceOnTheClipboardAndConfirms) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    writeBalance(QStringLiteral("ME"), QStringLiteral("PLAN"),
                 {record("05100", "Baum", 2, "A3"), record("05100", "Baum", 1, "A1")}, 0);
    WDTAFLBIL* window = open();
    ASSERT_EQ(window->pages().size(), 2);
    window->pages().at(1)->PBKOPIEREN();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Kardune Tessarin-Mengenbilanz\r\n\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("ANZAHL\t\r\n05100\tBaum\t3\r\n")));
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, QStringLiteral("Mengenbilanz"));
    EXPECT_EQ(
        messages->boxes().at(0).text,
        QStringLiteral("Das Ergebnis für die Mengenbilanz wurde\r\nin die Windows-Zwischenablage kopiert!"));
    window->pages().at(0)->PBKOPIEREN(false);
    EXPECT_TRUE(
        QApplication::clipboard()->text().startsWith(QStringLiteral("Kardune Tessarin-Flächenbilanz")));
    EXPECT_EQ(messages->boxes().size(), 1);
}

TEST_F(BalanceWindowTest, TheFlagStaysSetWhileAnyBalanceWindowIsOpen) {
    tessarin::base::testing::FakeApplicationState application;
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    WDTAFLBIL* first = open();
    WDTAFLBIL* second = open();
    EXPECT_TRUE(application.LFLBILOPEN());
    EXPECT_EQ(WDTAFLBIL::openWindows(), 2);
    first->PBABBRUCH();
    EXPECT_TRUE(application.LFLBILOPEN());
    second->close();
    EXPECT_FALSE(application.LFLBILOPEN());
    EXPECT_EQ(WDTAFLBIL::openWindows(), 0);
}

// What the project window's automation member opens: the window made from the
// area table's name, shown on top, with the line table when only that exists.
TEST_F(BalanceWindowTest, TheProjectWindowsMakerShowsTheWindowOnTop) {
    writeBalance(QStringLiteral("LI"), QStringLiteral("NURLI"), threeRecords());
    installBalanceWindowMakers();
    QPointer<QWidget> made =
        tessarin::projects::makeBalanceWindow(nullptr, dir.path() + QStringLiteral("/FL_NURLI.DBF"));
    tessarin::projects::setBalanceWindowMaker({});
    tessarin::projects::setObjectExplorerMaker({});
    auto* window = qobject_cast<WDTAFLBIL*>(made.data());
    ASSERT_NE(window, nullptr);
    windows_ << window;
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(tabTexts(window), QStringList{QStringLiteral("Tabelle Linien")});
}

// Opened from the main window, the balance window and the object explorer
// are the main window's own windows, and lend it the keys of its menus: F10,
// a lone Alt and a menu's letter pressed there bring the main window to the
// front with its first menu highlighted or the menu of that letter open.
TEST_F(BalanceWindowTest, TheWindowAndTheExplorerLendTheMainWindowTheKeysOfItsMenus) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    QMainWindow mainWindow;
    QMenu* file = mainWindow.menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("Projekt &neu"));
    mainWindow.menuBar()->addMenu(QStringLiteral("&Gesetzestexte"))->addAction(QStringLiteral("&BauGB"));
    tessarin::gui::MenuBarKeys::attach(mainWindow.menuBar());
    mainWindow.resize(800, 600);
    mainWindow.show();
    installBalanceWindowMakers();
    const QList<QPointer<QWidget>> made{
        tessarin::projects::makeBalanceWindow(&mainWindow, dir.path() + QStringLiteral("/FL_PLAN.DBF")),
        tessarin::projects::makeObjectExplorer(&mainWindow, dir.path(), QStringLiteral("PLAN"))};
    tessarin::projects::setBalanceWindowMaker({});
    tessarin::projects::setObjectExplorerMaker({});
    ASSERT_NE(qobject_cast<WDTAFLBIL*>(made.at(0).data()), nullptr);
    windows_ << qobject_cast<WDTAFLBIL*>(made.at(0).data());
    const std::unique_ptr<QWidget> explorer(made.at(1).data());
    ASSERT_NE(explorer, nullptr);

    QMenuBar* bar = mainWindow.menuBar();
    const struct {
        const char* key;
        void (*press)(QWidget*);
        bool opens; // the menu, rather than highlighting it
    } ways[] = {
        {"F10", [](QWidget* at) { QTest::keyClick(at, Qt::Key_F10); }, false},
        {"Alt",
         [](QWidget* at) {
             QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(at, Qt::Key_Alt, Qt::NoModifier);
         },
         false},
        {"Alt+D", [](QWidget* at) { QTest::keyClick(at, Qt::Key_D, Qt::AltModifier); }, true},
    };
    for (QWidget* window : made) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        for (const auto& way : ways) {
            SCOPED_TRACE(way.key);
            window->raise();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
            way.press(focus);
            EXPECT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == file->menuAction(); }, 5000));
            EXPECT_TRUE(mainWindow.isActiveWindow());
            EXPECT_EQ(QApplication::activePopupWidget() == file, way.opens);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            QTest::keyClick(bar, Qt::Key_Escape);
        }
    }
}

// Opened from the main window, the balance window opens over it, and its
// print preview over the balance window: not at the screen's corner, far
// from the main window on a large screen.
TEST_F(BalanceWindowTest, TheWindowAndItsPreviewOpenOverTheMainWindow) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN"), threeRecords());
    tessarin::gui::WindowPlacementGuard guard;
    qApp->installEventFilter(&guard);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget mainWindow;
    mainWindow.setGeometry(screen.adjusted(screen.width() / 8, screen.height() / 8, -screen.width() / 32,
                                           -screen.height() / 32));
    mainWindow.show();
    // Centred over the main window as far as the screen allows.
    const auto overMainWindow = [&](const QRect& frame) {
        QRect expected(QPoint(), frame.size());
        expected.moveCenter(mainWindow.frameGeometry().center());
        expected.moveTo(qBound(screen.left(), expected.left(), screen.right() + 1 - expected.width()),
                        qBound(screen.top(), expected.top(), screen.bottom() + 1 - expected.height()));
        return (frame.topLeft() - expected.topLeft()).manhattanLength() <= 2;
    };
    installBalanceWindowMakers();
    // From the drawings page, and on top for the CAD program's module.
    WDTAFLBIL* window = nullptr;
    for (const bool onTop : {true, false}) {
        QPointer<QWidget> made = tessarin::projects::makeBalanceWindow(
            &mainWindow, dir.path() + QStringLiteral("/FL_PLAN.DBF"), onTop);
        window = qobject_cast<WDTAFLBIL*>(made.data());
        ASSERT_NE(window, nullptr);
        windows_ << window;
        EXPECT_TRUE(overMainWindow(window->frameGeometry()))
            << onTop << " " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->width() << "x" << window->height();
    }
    tessarin::projects::setBalanceWindowMaker({});
    tessarin::projects::setObjectExplorerMaker({});

    PreviewCloser previews;
    ASSERT_FALSE(window->pages().isEmpty());
    window->pages().first()->PBDRUCKEN();
    ASSERT_EQ(previews.frames.size(), 1);
    // The test's screen is smaller than the preview: it lies over the main
    // window as far as it can.
    EXPECT_TRUE(mainWindow.frameGeometry().contains(previews.frames.first().center()))
        << previews.frames.first().x() << "," << previews.frames.first().y() << " "
        << previews.frames.first().width() << "x" << previews.frames.first().height();
    qApp->removeEventFilter(&guard);
}
