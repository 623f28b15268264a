// The main window: its menu as data, every command dispatched or disabled,
// tool bar and menu in step, the status bar, and the exit through the window.
#include "shell/my_shell_window.h"

#include "base/shell_icons.h"
#include "core/clock.h"
#include "fennick/elided_label.h"
#include "fennick/menu_items.h"
#include "fennick/my_data_window.h"
#include "fennick/registry_functions.h"
#include "gui/class_factory.h"
#include "gui/command_dispatch.h"
#include "gui/window_placement.h"
#include "profiles/wdta_objekt_profil.h"
#include "settings/wdlg_extras.h"
#include "shell/main_window_geometry.h"
#include "shell/wdta_info.h"
#include "shell_test_support.h"
#include "testing/english_texts.h"
#include "testing/widget_assertions.h"
#include "utility/ini_filespec.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

namespace tessarin::shell {
namespace {

using testing::ShellTest;

struct ExpectedItem {
    int id;
    const char* command;
    const char* caption;
    const char* shortcut;
};

// The main menu as the user sees it: every item with its id, command,
// caption and accelerator, in menu order.
const QList<ExpectedItem> kMainMenu{
    {32001, "DATEIPROJEKTEXPLORER", "&Projektexplorer", "Ctrl+O"},
    {26479, "DATEIPROJEKTNEU", "Projekt &neu", "Ctrl+N"},
    {26480, "WDLGPROJEKTLOESCHEN", "Projekt &löschen", "Ctrl+L"},
    {26481, "CLOSEPROJEKT", "Projekt &schließen", "Ctrl+F4"},
    {32007, "AUSIS", "&Beenden", "Alt+F4"},
    {26485, "EXTRASOBJEKTVERWALTUNG", "&Aktuelles Profil bearbeiten", ""},
    {26487, "OBJEKTPROFILE", "&Objektprofile verwalten", ""},
    {26489, "GESETZEBAUGB", "&BauGB", ""},
    {26490, "GESETZEBAUNVO", "Bau&NVO", ""},
    {26491, "GESETZEBNATSCHG", "BNat&SchG", ""},
    {26493, "EXTRASVOREINSTELLUNGEN", "&Voreinstellungen", ""},
    {26495, "EXTRASFLBIL", "&Flächenbilanzen verwalten", ""},
    {26497, "EXTRASREORGANISATION", "&Datenreorganisation", ""},
    {26505, "ANWENDUNGEN_SICAD", "&SICAD-Konvertierung", ""},
    {26506, "DATEIMANAGER", "&Dateimanager", ""},
    {26507, "EXPLORER", "&Windows NT-Explorer", ""},
    {26509, "WINDOWCASCADE", "&Überlappend", ""},
    {26510, "WINDOWTILE", "&Nebeneinander", ""},
    {26512, "AUTOCADANZEIGEN", "&AutoCAD anzeigen", ""},
    {32031, "ORLO_INFO", "Über &Kardune Tessarin", ""},
    {26517, "VKRXDDEHLP", "&DDE", ""},
    {26518, "SHOWMEMORY", "Speicher&informationen", ""},
};

// Stands in for the modal settings dialog, so the walk never blocks.
class SettingsStandIn : public QObject {
    Q_OBJECT
public:
    static inline int shown = 0;
    Q_INVOKABLE explicit SettingsStandIn(QWidget* owner = nullptr) : QObject(owner) {}
    Q_INVOKABLE void Show(int) { ++shown; }
};

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gui::ClassFactory::registerClass(QStringLiteral("wdlgExtras"),
                                         [](QWidget* owner) { return new SettingsStandIn(owner); });
        window_ = new MYSHELLWINDOW;
    }
    void TearDown() override {
        delete window_;
        gui::ClassFactory::unregisterClass(QStringLiteral("wdlgExtras"));
        ShellTest::TearDown();
    }

    // Enabled itself and in no disabled popup.
    static bool offered(QAction* action) {
        if (!action->isEnabled()) {
            return false;
        }
        for (QObject* object : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(object);
                menu != nullptr && !menu->menuAction()->isEnabled()) {
                return false;
            }
        }
        return true;
    }

    // The items the start adds to the status bar, with the texts of a
    // first start.
    void addStartItems() {
        base::ShellStatusBar* bar = window_->StatusBar();
        bar->setPermanentText(QStringLiteral("Kardune Tessarin Manager"));
        bar->addItem(QStringLiteral("DATUM"), 70);
        bar->setItemText(QStringLiteral("DATUM"), QStringLiteral("14.12.2026"));
        bar->addItem(QStringLiteral("MAPVERSION"), 280);
        bar->setItemText(QStringLiteral("MAPVERSION"), QStringLiteral("CAD-Plattform: AutoCAD Map 2000"));
        bar->addItem(QStringLiteral("VKVERSION"), 125);
        // The version comes from a file whose line end it keeps: one line shows.
        bar->setItemText(QStringLiteral("VKVERSION"), QStringLiteral("5.1\r\n"));
    }

    QPointer<MYSHELLWINDOW> window_;
};

TEST_F(MainWindowTest, TheMenuHoldsEveryItemWithItsCommandCaptionAndAccelerator) {
    QList<fennick::MenuItem> items = fennick::MenuItems(window_->Menu()->menuBar());
    ASSERT_EQ(items.size(), kMainMenu.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ExpectedItem& expected = kMainMenu.at(i);
        SCOPED_TRACE(expected.command);
        EXPECT_EQ(items.at(i).id, expected.id);
        EXPECT_EQ(fennick::NameSym(items.at(i).item), QString::fromUtf8(expected.command));
        EXPECT_EQ(items.at(i).item->text(), QString::fromUtf8(expected.caption));
        EXPECT_EQ(items.at(i).item->shortcut().toString(QKeySequence::PortableText),
                  QString::fromUtf8(expected.shortcut));
    }
    QStringList popups;
    for (QAction* popup : window_->Menu()->menuBar()->actions()) {
        popups << popup->text();
    }
    EXPECT_EQ(popups, (QStringList{"&Datei", "&Objektverwaltung", "&Gesetzestexte", "&Extras", "&Fenster",
                                   "&Hilfe"}));
    EXPECT_EQ(window_->Menu()->windowMenu()->title(), QStringLiteral("&Fenster"));
}

TEST_F(MainWindowTest, EveryCommandDispatchesOrIsDisabled) {
    SettingsStandIn::shown = 0;
    int offeredCount = 0;
    for (const fennick::MenuItem& entry : fennick::MenuItems(window_->Menu()->menuBar())) {
        const QString command = fennick::NameSym(entry.item);
        SCOPED_TRACE(command.toStdString());
        if (!offered(entry.item)) {
            continue;
        }
        ++offeredCount;
        EXPECT_TRUE(gui::canDispatch(window_, command));
        if (command == QLatin1String("AUSIS")) {
            continue; // ends the window: its own test
        }
        entry.item->trigger();
        ASSERT_FALSE(window_.isNull());
        // No command fell through to the debug box.
        for (const auto& box : messages_->boxes()) {
            EXPECT_FALSE(box.caption.startsWith(QLatin1String("Debug"))) << box.caption.toStdString();
        }
    }
    EXPECT_GE(offeredCount, 4);
    EXPECT_EQ(SettingsStandIn::shown, 1);
    // The windows the commands opened: each control's letter is its own
    // and none is one of the menus', which come first.
    QStringList opened;
    for (QMdiSubWindow* frame : window_->MdiArea()->subWindowList()) {
        opened << QString::fromLatin1(frame->widget()->metaObject()->className());
        EXPECT_TRUE(tessarin::testing::lettersOfTheirOwn(*frame->widget()));
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != window_ && top->isVisible() && top->parentWidget() == window_) {
            opened << QString::fromLatin1(top->metaObject()->className());
            EXPECT_TRUE(tessarin::testing::lettersOfTheirOwn(*top));
        }
    }
    EXPECT_TRUE(opened.contains(QStringLiteral("tessarin::balance_schemas::WDTAFLBILDEF")))
        << opened.join(u' ').toStdString();
    // Commands of windows not built yet are not offered; those of the
    // Anwendungen submenu never are.
    for (int id : {26505, 26506, 26507}) {
        EXPECT_FALSE(offered(window_->Menu()->item(id)));
    }
    for (const fennick::MenuItem& entry : fennick::MenuItems(window_->Menu()->menuBar())) {
        if (!gui::canDispatch(window_, fennick::NameSym(entry.item))) {
            EXPECT_FALSE(entry.item->isEnabled()) << fennick::NameSym(entry.item).toStdString();
        }
    }
}

// What the start installs for the keyboard, as a user meets it in the
// program's main window: F10 and a lone Alt in a child window highlight the
// first menu, and a dialog that a child window's control opened gives the
// keys back to that control when it closes, even when its work activated
// another child window.
TEST_F(MainWindowTest, TheStartGivesTheKeyboardItsWayToTheMenusAndBackFromADialog) {
    window_->resize(1000, 700);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    window_->OBJEKTPROFILE();
    window_->EXTRASFLBIL();
    const QList<QMdiSubWindow*> frames = window_->MdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 2);
    auto* control = frames.first()->widget()->findChild<QAbstractItemView*>();
    ASSERT_NE(control, nullptr);
    const auto focusControl = [&] {
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
        window_->MdiArea()->setActiveSubWindow(frames.first());
        control->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }, 5000));
    };

    QMenuBar* bar = window_->Menu()->menuBar();
    const QList<std::pair<const char*, std::function<void()>>> ways{
        {"F10",
         [control] {
             QTest::keyClick(control, Qt::Key_F10);
         }},
        {"Alt",
         [control] {
             QTest::keyPress(control, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(control, Qt::Key_Alt, Qt::NoModifier);
         }},
    };
    for (const auto& [key, press] : ways) {
        SCOPED_TRACE(key);
        focusControl();
        press();
        EXPECT_EQ(bar->activeAction(), bar->actions().value(0));
        QTest::keyClick(bar, Qt::Key_Escape);
    }

    focusControl();
    QDialog dialog(control);
    QObject::connect(&dialog, &QDialog::accepted, &dialog,
                     [&] { window_->MdiArea()->setActiveSubWindow(frames.last()); });
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    dialog.exec();
    EXPECT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }, 5000))
        << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className()
                                                   : "nothing");
}

TEST_F(MainWindowTest, ToolBarButtonsFollowTheirMenuItems) {
    QToolBar* toolBar = window_->Menu()->toolBar();
    QStringList tips;
    for (QAction* action : toolBar->actions()) {
        if (!action->isSeparator()) {
            tips << action->toolTip();
            EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
        }
    }
    EXPECT_EQ(tips, (QStringList{"Kardune Tessarin beenden", "Neues Projekt", "Projektexplorer",
                                 "Projekt löschen", "Kardune Tessarin Voreinstellungen", "Objekte verwalten",
                                 "Flächenbilanzen verwalten", "Datenreorganisation", "Projekt schließen",
                                 "Info über Kardune Tessarin", "Zu AutoCAD Map umschalten"}));

    QAction* autocad = window_->Menu()->item(26512);
    QWidget* button = toolBar->widgetForAction(autocad);
    ASSERT_NE(button, nullptr);
    window_->Menu()->setItemEnabled(26512, false);
    EXPECT_FALSE(autocad->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    window_->Menu()->setItemEnabled(26512, true);
    EXPECT_TRUE(autocad->isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(MainWindowTest, ItemsAddedAtRunTimeStandBeforeTheirItemAndDispatch) {
    base::ShellMenu* menu = window_->Menu();
    const int beenden = menu->idOfCommand(QStringLiteral("AUSIS"));
    EXPECT_EQ(beenden, 32007);
    menu->insertItem(2, QStringLiteral("&1 Nordstadt"), QStringLiteral("CHKSYSTEMPATHS"),
                     QStringLiteral("Projekt Nordstadt öffnen"), beenden);
    menu->insertSeparator(beenden);
    QStringList captions;
    for (QAction* action : menu->item(26477)->menu()->actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(captions, (QStringList{"&Projektexplorer", "Projekt &neu", "Projekt &löschen",
                                     "Projekt &schließen", "-", "&1 Nordstadt", "-", "&Beenden"}));
    SettingsStandIn::shown = 0;
    menu->item(2)->trigger(); // no AutoCAD folder: the settings open
    EXPECT_EQ(SettingsStandIn::shown, 1);
}

TEST_F(MainWindowTest, TheStatusBarCarriesItsItemsAndTheProgressBar) {
    base::ShellStatusBar* bar = window_->StatusBar();
    EXPECT_EQ(window_->property("SHELLPROGBAR").value<QProgressBar*>(), window_->SHELLPROGBAR());
    EXPECT_EQ(window_->SHELLPROGBAR()->sizeHint(), QSize(150, 18));
    EXPECT_EQ(window_->SHELLPROGBAR()->maximumSize(), QSize(150, 18));
    EXPECT_EQ(window_->SHELLPROGBAR()->maximum(), 100);
    EXPECT_TRUE(bar->itemText(MYSHELLWINDOW::MemoryItem).startsWith(QLatin1String("Speicher: ")));
    EXPECT_FALSE(bar->clockText().isEmpty());
    // The memory of a large session is shown whole.
    bar->setItemText(MYSHELLWINDOW::MemoryItem, QStringLiteral("Speicher: 2.345.678 KB"));
    QLabel* memory = bar->item(MYSHELLWINDOW::MemoryItem);
    ASSERT_NE(memory, nullptr);
    EXPECT_GE(memory->width(), memory->sizeHint().width());

    bar->setPermanentText(QStringLiteral("Kardune Tessarin Manager"));
    EXPECT_EQ(bar->shownText(), QStringLiteral("Kardune Tessarin Manager"));
    // Others write through the name, as the status-bar global is used.
    QMetaObject::invokeMethod(bar, "showMessage", Q_ARG(QString, QStringLiteral("1 Projekt geöffnet")));
    EXPECT_EQ(bar->shownText(), QStringLiteral("1 Projekt geöffnet"));
    bar->addItem(QStringLiteral("DATUM"), 70);
    bar->setItemText(QStringLiteral("DATUM"), QStringLiteral("14.12.2026"));
    EXPECT_EQ(bar->itemText(QStringLiteral("datum")), QStringLiteral("14.12.2026"));
    EXPECT_EQ(bar->item(QStringLiteral("DATUM"))->width(), 70);
}

// A narrow main window, as a stored size of 500 x 300 opens it (at the
// smallest size the program stores, 640 x 480): the status bar's items give
// way, the window keeps that size and the message area its whole text.
TEST_F(MainWindowTest, ANarrowWindowKeepsItsSizeAndTheStatusText) {
    base::ShellStatusBar* bar = window_->StatusBar();
    addStartItems();
    const QRect stored = clampedMainWindowGeometry(QRect(20, 20, 500, 300));
    window_->move(stored.topLeft());
    window_->resize(stored.size());
    window_->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->size(), QSize(640, 480));
    QLabel* message = bar->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Kardune Tessarin Manager"));
    EXPECT_GE(message->width(), message->sizeHint().width());
    // The items give up the room their texts do not use before a text is
    // cut, and only the longest texts are cut, sharing what is left: the
    // date, the version and the clock stay readable from the first showing,
    // beside the program's name ...
    const QLabel* clock = bar->findChild<QLabel*>(QStringLiteral("CLOCK"));
    ASSERT_NE(clock, nullptr);
    const QLabel* date = bar->item(QStringLiteral("DATUM"));
    const QLabel* version = bar->item(QStringLiteral("VKVERSION"));
    const QLabel* memory = bar->item(MYSHELLWINDOW::MemoryItem);
    const QLabel* cadVersion = bar->item(QStringLiteral("MAPVERSION"));
    const auto expectWhole = [&](const char* when, std::initializer_list<const QLabel*> whole) {
        SCOPED_TRACE(when);
        for (const QLabel* item : whole)
            EXPECT_EQ(static_cast<const fennick::ElidedLabel*>(item)->shownText(), item->text().trimmed())
                << item->objectName().toStdString();
        EXPECT_GE(cadVersion->width(), 4 * cadVersion->fontMetrics().averageCharWidth());
    };
    expectWhole("shown", {date, version, clock});
    for (const char* text : {"1 Projekt geöffnet", "Ich habe 1234 Objekte geladen!"}) {
        bar->showMessage(QString::fromUtf8(text));
        QCoreApplication::processEvents();
        EXPECT_GE(message->width(), message->sizeHint().width()) << text;
        EXPECT_EQ(window_->width(), 640) << text;
    }
    // ... and with a message of the usual length, the memory figure too.
    bar->showMessage(QStringLiteral("1 Projekt geöffnet"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    expectWhole("message", {date, version, memory, clock});
    // Where there is room the items have their widths.
    window_->resize(1400, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->item(QStringLiteral("MAPVERSION"))->width(), 280);
    EXPECT_EQ(window_->SHELLPROGBAR()->width(), 150);
}

// No message widens the window, however long (a project's long name in
// "Ich setze die Werte für: ..."): the message is cut off with "…" and the
// window keeps the size the user gave it, narrow or wide.
TEST_F(MainWindowTest, LongStatusMessagesNeverWidenTheWindow) {
    base::ShellStatusBar* bar = window_->StatusBar();
    addStartItems();
    const auto* message = static_cast<const fennick::ElidedLabel*>(bar->findChild<QLabel*>("message"));
    ASSERT_NE(message, nullptr);
    const QString name =
        QStringLiteral("Bebauungsplan Nr. 117 Gewerbegebiet An der alten Ziegelei, "
                       "2. Änderung mit Teilaufhebung des Bebauungsplans Nr. 54 Am Mühlbach");
    window_->show();
    for (const QSize size : {QSize(640, 480), QSize(1200, 700)}) {
        window_->resize(size);
        QCoreApplication::processEvents();
        for (const QString& text : {QStringLiteral("Ich setze die Werte für: ") + name.toUpper(),
                                    name + QStringLiteral(": DDE-Informationen erstellt! ") + name}) {
            SCOPED_TRACE(size.width());
            bar->showMessage(text);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(window_->size(), size);
            EXPECT_EQ(message->text(), text);
            EXPECT_TRUE(message->shownText().endsWith(QChar(0x2026))) << message->shownText().toStdString();
            EXPECT_TRUE(text.startsWith(message->shownText().chopped(1)));
        }
    }
}

// A long message takes what the items leave at their widths, and takes
// room from them only up to half the bar: the items stay in the bar, where
// the window is wide enough at the places and widths they have beside a short
// message, else with the date, the version and the clock whole and a few
// letters of the others; the message is cut off with "…".
TEST_F(MainWindowTest, ALongMessageLeavesTheItemsInTheBar) {
    base::ShellStatusBar* bar = window_->StatusBar();
    addStartItems();
    const auto* message = static_cast<const fennick::ElidedLabel*>(bar->findChild<QLabel*>("message"));
    ASSERT_NE(message, nullptr);
    const auto item = [bar](const QString& name) {
        return static_cast<const fennick::ElidedLabel*>(
            name == QLatin1String("CLOCK") ? bar->findChild<QLabel*>(name) : bar->item(name));
    };
    const QList<const fennick::ElidedLabel*> items{
        item(QStringLiteral("DATUM")), item(QStringLiteral("MAPVERSION")), item(QStringLiteral("VKVERSION")),
        item(MYSHELLWINDOW::MemoryItem), item(QStringLiteral("CLOCK"))};
    ASSERT_FALSE(items.contains(nullptr));
    const QList<const fennick::ElidedLabel*> shortTexts{items[0], items[2], items[4]};
    const QString longMessage =
        QStringLiteral("Ich setze die Werte für: BEBAUUNGSPLAN NR. 117 GEWERBEGEBIET AN DER ALTEN ZIEGELEI, "
                       "2. ÄNDERUNG MIT TEILAUFHEBUNG DES BEBAUUNGSPLANS NR. 54 AM MÜHLBACH UND DER "
                       "ERGÄNZUNGSSATZUNG FÜR DEN ORTSTEIL OBERWEILER");
    const auto places = [&items] {
        QList<QRect> rects;
        for (const QLabel* shown : items)
            rects << shown->geometry();
        return rects;
    };
    const auto show = [bar](const QString& text) {
        bar->showMessage(text);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    window_->show();
    for (const int width : {2000, 1200, 640}) {
        SCOPED_TRACE(width);
        window_->resize(width, 600);
        show(QStringLiteral("1 Projekt geöffnet"));
        const QList<QRect> beside = places();
        show(longMessage);
        EXPECT_TRUE(message->shownText().endsWith(QChar(0x2026))) << message->shownText().toStdString();
        const QList<QRect> withLongMessage = places();
        EXPECT_LE(message->geometry().right(),
                  std::min_element(withLongMessage.begin(), withLongMessage.end(), [](QRect a, QRect b) {
                      return a.left() < b.left();
                  })->left());
        for (const fennick::ElidedLabel* shown : items) {
            SCOPED_TRACE(shown->objectName().toStdString());
            EXPECT_TRUE(bar->rect().contains(shown->geometry()))
                << shown->geometry().x() << "+" << shown->geometry().width() << " in " << bar->width();
            EXPECT_FALSE(shown->shownText().remove(QChar(0x2026)).isEmpty());
        }
        for (const fennick::ElidedLabel* shown : shortTexts)
            EXPECT_EQ(shown->shownText(), shown->text().trimmed()) << shown->objectName().toStdString();
        if (width == 2000)
            EXPECT_EQ(withLongMessage, beside);
    }
}

// Runs the event loop for that long.
void runEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Paint events of a window's widgets, and the timer events that reach the
// window itself.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int paints = 0;
    int ticks = 0;
    QPointer<QObject> lastPainted;
    QHash<const QObject*, int> paintsOf;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            ++paints;
            ++paintsOf[watched];
            lastPainted = watched;
        } else if (event->type() == QEvent::Timer && watched == window_) {
            ++ticks;
        }
        return false;
    }

private:
    QWidget* window_;
};

// An idle main window paints nothing: its timer ticks every second for the
// clock and the memory figure, but a tick that changes nothing the status
// bar shows repaints nothing. The program's clock stands still here, so
// that only the test decides when the time shown changes; then the clock
// is painted anew.
TEST_F(MainWindowTest, AnIdleMainWindowPaintsOnlyWhenWhatItShowsChanges) {
    tessarin::Clock::setFixed(std::chrono::system_clock::time_point(std::chrono::hours(500000)));
    addStartItems();
    window_->StatusBar()->updateClock();
    window_->resize(1000, 700);
    window_->show();
    PaintCounter counter(window_);
    // Idle: three ticks in a row, and three seconds, without a paint. A
    // window that keeps painting never gets there.
    const QDeadlineTimer bound(60000);
    QElapsedTimer quiet;
    quiet.start();
    int paintsSeen = counter.paints;
    int ticksAtQuietStart = counter.ticks;
    while (quiet.elapsed() < 3000 || counter.ticks - ticksAtQuietStart < 3) {
        ASSERT_FALSE(bound.hasExpired())
            << counter.paints << " paints, the last of "
            << (counter.lastPainted != nullptr ? counter.lastPainted->objectName().toStdString() : "?");
        runEventsFor(20);
        if (counter.paints != paintsSeen) {
            paintsSeen = counter.paints;
            ticksAtQuietStart = counter.ticks;
            quiet.restart();
        }
    }
    // A second later the clock shows it.
    const QString before = window_->StatusBar()->clockText();
    const QObject* clock = window_->StatusBar()->findChild<QLabel*>(QStringLiteral("CLOCK"));
    ASSERT_NE(clock, nullptr);
    const int clockPaints = counter.paintsOf.value(clock);
    tessarin::Clock::advance(std::chrono::seconds(1));
    while (counter.paintsOf.value(clock) == clockPaints) {
        ASSERT_FALSE(bound.hasExpired()) << "the clock was not painted anew";
        runEventsFor(20);
    }
    EXPECT_NE(window_->StatusBar()->clockText(), before);
    tessarin::Clock::useRealTime();
}

TEST_F(MainWindowTest, MembersTakeOnlyWhatTheyAreFor) {
    QObject stranger;
    window_->setProperty("ODDESERVER", QVariant::fromValue<QObject*>(&stranger));
    EXPECT_EQ(window_->ODDESERVER(), nullptr);
    EXPECT_EQ(tessarin::base::catalogueServiceOf(window_), nullptr);
    window_->setProperty("ACTIVEDOCUMENTNAME", QStringLiteral("Nordstadt"));
    EXPECT_EQ(window_->ACTIVEDOCUMENTNAME(), QStringLiteral("NORDSTADT"));
    EXPECT_EQ(window_->NPROJEKTLADEN(), 0u);
    EXPECT_FALSE(window_->PROJEKTCHANGED());
    EXPECT_EQ(window_->OPENPROJECTS()->Count(), 0);
}

// "Beenden" closes nothing before the end is confirmed: after No the
// explorer stays open with the program; after Yes it closes with the
// other windows.
TEST_F(MainWindowTest, AusisClosesTheExplorerOnlyOnceTheEndIsConfirmed) {
    // As the settings dialog stores them: confirm the end, keep the place.
    const QString extras = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");
    fennick::RegistryWrite(fennick::CU, extras, QStringLiteral("Allgemein-Beenden_Bestätigen"), 1);
    fennick::RegistryWrite(fennick::CU, extras, QStringLiteral("Allgemein-Größe_merken"), 1);
    fennick::RegistryWrite(fennick::CU, extras, QStringLiteral("Allgemein-EditFont"), QStringLiteral("1"));
    window_->show();
    auto* explorer = new QWidget(window_, Qt::Window);
    explorer->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> watch(explorer);
    explorer->show();
    window_->setNPROJEKTLADEN(reinterpret_cast<qulonglong>(explorer));
    messages_->whileShown(QStringLiteral("Kardune Tessarin"),
                          [&watch] { EXPECT_TRUE(watch != nullptr && watch->isVisible()); });
    messages_->queueAnswer(QMessageBox::No);

    window_->AUSIS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().text, QStringLiteral("Das Programm wird beendet!"));
    EXPECT_FALSE(watch.isNull());
    EXPECT_TRUE(watch->isVisible());
    EXPECT_TRUE(window_->isVisible());

    messages_->queueAnswer(QMessageBox::Yes);
    window_->AUSIS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(fennick::RegistryReadInt(fennick::CU, QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Fenster"),
                                       QStringLiteral("Breite")),
              qMax(640, window_->width()));
}

// A record window that answers whether it may close as the test says.
class ClosingProbe : public fennick::MyDataWindow {
public:
    explicit ClosingProbe(bool agrees) : agrees_(agrees) {}
    bool QUERYCLOSE() override { return agrees_; }

private:
    bool agrees_;
};

// The end closes the last opened window first, wherever the others lie:
// when it stays open, the windows opened before it stay open too.
TEST_F(MainWindowTest, TheEndAsksTheLastOpenedWindowFirst) {
    window_->show();
    QPointer<ClosingProbe> openedFirst = new ClosingProbe(true);
    QPointer<ClosingProbe> openedLast = new ClosingProbe(false);
    QMdiSubWindow* firstFrame = gui::showInArea(window_->MdiArea(), openedFirst, QSize(200, 150));
    gui::showInArea(window_->MdiArea(), openedLast, QSize(200, 150));
    window_->MdiArea()->setActiveSubWindow(firstFrame);
    ASSERT_EQ(window_->MdiArea()->subWindowList(QMdiArea::StackingOrder).last(), firstFrame);

    EXPECT_FALSE(window_->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(openedLast.isNull());
    EXPECT_FALSE(openedFirst.isNull());
}

TEST_F(MainWindowTest, ProgramsThatCannotStartAreReported) {
    utility::IniFileSpec ini(programFolder() + QStringLiteral("/KARDUNE.INI"));
    ini.WriteString(QStringLiteral("Verzeichnisse"), QStringLiteral("SICAD"),
                    QStringLiteral("\"/kein/solches/programm\" -i eingabe.dat"));
    window_->ANWENDUNGEN_SICAD();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("SICAD-Konvertierung"));
    EXPECT_TRUE(messages_->boxes().at(0).text.contains(QLatin1String("/kein/solches/programm")));

    messages_->clear();
    ini.WriteString(QStringLiteral("Verzeichnisse"), QStringLiteral("SICAD"), QStringLiteral("/bin/true"));
    window_->ANWENDUNGEN_SICAD();
    EXPECT_TRUE(messages_->boxes().isEmpty());

    window_->ANWENDUNGEN_EDBS();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).text,
              QStringLiteral("Dieses Programm ist nicht auf Ihrer Festplatte installiert!"));
}

TEST_F(MainWindowTest, TheFileManagerOpensTheProgramFolder) {
    window_->DATEIMANAGER();
    window_->EXPLORER();
    ASSERT_EQ(desktop_.opened.size(), 2);
    EXPECT_EQ(QDir(desktop_.opened.at(0).toLocalFile()).canonicalPath(),
              QDir(programFolder()).canonicalPath());
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

// One profile window at a time: the command brings the open one to the
// front, also from behind another child window, and opens a new one once
// "Beenden" has ended it.
TEST_F(MainWindowTest, TheObjectProfileCommandKeepsOneWindow) {
    const auto profileWindows = [this] {
        QList<profiles::WDTAOBJEKTPROFIL*> windows;
        for (QMdiSubWindow* frame : window_->MdiArea()->subWindowList()) {
            if (auto* profiles = qobject_cast<tessarin::profiles::WDTAOBJEKTPROFIL*>(frame->widget())) {
                windows << profiles;
            }
        }
        return windows;
    };
    window_->OBJEKTPROFILE();
    ASSERT_EQ(profileWindows().size(), 1);
    EXPECT_EQ(profileWindows().first()->windowTitle(), QStringLiteral("Objektprofile"));
    QMdiSubWindow* other = window_->MdiArea()->addSubWindow(new QWidget);
    other->show();
    window_->MdiArea()->setActiveSubWindow(other);

    window_->OBJEKTPROFILE();
    ASSERT_EQ(profileWindows().size(), 1);
    EXPECT_EQ(window_->MdiArea()->activeSubWindow()->widget(), profileWindows().first());

    // "Beenden" ends the window and its frame.
    profileWindows().first()->PBOK();
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(profileWindows().isEmpty());
    window_->OBJEKTPROFILE();
    EXPECT_EQ(profileWindows().size(), 1);
}

// Nothing but the Anwendungen submenu is disabled; the help menu's items
// show the about window and the memory figures.
TEST_F(MainWindowTest, TheHelpMenuShowsTheAboutWindowAndTheMemoryFigures) {
    for (int id : {32031, 26518}) {
        EXPECT_TRUE(offered(window_->Menu()->item(id))) << id;
    }
    window_->Menu()->item(32031)->trigger();
    const QList<WDTAINFO*> about = window_->findChildren<WDTAINFO*>();
    ASSERT_EQ(about.size(), 1);
    EXPECT_TRUE(about.first()->isVisible());
    about.first()->PBOK_clicked();
    window_->Menu()->item(26518)->trigger();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Speicherinformationen"));
    EXPECT_EQ(messages_->boxes().first().parent, window_.data());
}

// Menus, tool bars, status bar and the about window speak German; the
// few English texts the system was given stay as they stand.
TEST_F(MainWindowTest, NoEnglishTextBeyondTheGivenOnes) {
    const QStringList given{
        QStringLiteral("Arrange child windows"), QStringLiteral("Arrange child windows in a cascade"),
        QStringLiteral("Arrange child windows tiled"), QStringLiteral("&Windows NT-Explorer")};
    EXPECT_TRUE(tessarin::testing::noEnglishText(*window_, given));
    window_->Menu()->item(32031)->trigger();
    const QList<WDTAINFO*> about = window_->findChildren<WDTAINFO*>();
    ASSERT_EQ(about.size(), 1);
    EXPECT_TRUE(tessarin::testing::noEnglishText(*about.first()));
    about.first()->PBOK_clicked();
    // The check finds what it is for.
    QAction stray(QStringLiteral("Close all"), window_);
    EXPECT_FALSE(tessarin::testing::noEnglishText(*window_, given));
}

// The window at the size of a first start, and each of its menus opened.
TEST_F(MainWindowTest, AtTheSizeOfAFirstStartNothingIsCutOff) {
    window_->setGeometry(loadMainWindowGeometry());
    window_->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(*window_));
    tessarin::testing::saveScreenshot(*window_, QStringLiteral("hauptfenster"));
    for (QAction* action : window_->Menu()->menuBar()->actions()) {
        QMenu* menu = action->menu();
        if (menu == nullptr) {
            continue;
        }
        menu->popup(window_->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::processEvents();
        tessarin::testing::saveScreenshot(*menu, QStringLiteral("hauptfenster_menue_") +
                                                     QString(menu->title()).remove(u'&'));
        menu->hide();
    }
}

// The main window with the program's own settings dialog, which the menu
// creates through the class factory by the name the system gives it.
class SettingsMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gui::ClassFactory::unregisterClass(QStringLiteral("wdlgExtras"));
        window_ = new MYSHELLWINDOW;
    }
    void TearDown() override {
        delete window_;
        ShellTest::TearDown();
    }

    QPointer<MYSHELLWINDOW> window_;
};

TEST_F(SettingsMenuTest, VoreinstellungenOpensTheProgramsSettingsDialogByItsName) {
    bool settingsDialogShown = false;
    QWidget* ownerShown = nullptr;
    // Ends whatever modal window opens, so that the test never waits on one.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        poll.stop();
        ownerShown = modal->parentWidget();
        if (auto* dialog = qobject_cast<settings::wdlgExtras*>(modal)) {
            settingsDialogShown = true;
            dialog->PBABBRUCH();
        } else {
            modal->close();
        }
    });
    poll.start();
    window_->Menu()->item(26493)->trigger();
    poll.stop();

    EXPECT_TRUE(settingsDialogShown);
    EXPECT_EQ(ownerShown, window_.data());
    EXPECT_TRUE(messages_->boxes().isEmpty()) << "the dialog was not found by its name";
}

TEST(ShellIcons, EveryIconAndStripImageIsDrawn) {
    for (const QString& name : base::shellIconClasses()) {
        const QIcon icon = base::shellIcon(name);
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << name.toStdString();
    }
    for (const char* strip : {"BMPTB", "STANDARDSTRIP"}) {
        for (int position : base::stripPositions(QString::fromLatin1(strip))) {
            const QImage image =
                base::stripImage(QString::fromLatin1(strip), position).pixmap(16, 16).toImage();
            // Drawn, not blank: some pixel is opaque.
            bool drawn = false;
            for (int y = 0; y < image.height() && !drawn; ++y) {
                for (int x = 0; x < image.width() && !drawn; ++x) {
                    drawn = qAlpha(image.pixel(x, y)) > 0;
                }
            }
            EXPECT_TRUE(drawn) << strip << " " << position;
        }
    }
    const QPixmap strip = base::shellBitmap(QStringLiteral("BMPTB"));
    EXPECT_EQ(strip.size(), QSize(2160, 16));
    EXPECT_EQ(base::shellBitmap(QStringLiteral("ICODRAG")).size(), QSize(32, 32));
}

} // namespace
} // namespace tessarin::shell

#include "main_window_test.moc"
