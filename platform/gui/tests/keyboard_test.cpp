// The keyboard in a main window with child windows: F10 and a lone Alt reach
// the menu bar from any child window and from a window the main window
// owns, Alt with a menu's letter opens that menu before a child's control of
// the same letter, and an Alt letter that nothing takes types nothing. What
// only a real desktop shows (the focus given back after a dialog) is in
// desktop_focus_test.cpp.
#include "gui/alt_letters_type_nothing.h"
#include "gui/menu_bar_keys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tessarin::gui;

namespace {

constexpr int WaitMs = 5000;

// The two ways of the keyboard into the menu bar: F10, and Alt pressed and
// released alone.
const struct {
    const char* key;
    void (*press)(QWidget*);
} menuBarWays[] = {
    {"F10",
     [](QWidget* at) {
         QTest::keyClick(at, Qt::Key_F10);
     }},
    {"Alt",
     [](QWidget* at) {
         QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
         QTest::keyRelease(at, Qt::Key_Alt, Qt::NoModifier);
     }},
};

// A child window of the main window: a line edit and a control for each
// caption, one below the other.
template <typename Control> QWidget* childWindow(const QStringList& captions, QMenuBar* ownBar = nullptr) {
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    layout->setMenuBar(ownBar);
    layout->addWidget(new QLineEdit);
    for (const QString& caption : captions) {
        layout->addWidget(new Control(caption));
    }
    return window;
}

// The program's main window in small: the menu bar with its keys, and an
// area of child windows like the project window and the profile window.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(900, 700);
        QMenuBar* bar = window.menuBar();
        file = bar->addMenu(QStringLiteral("&Datei"));
        newProject = file->addAction(QStringLiteral("Projekt &neu"));
        newProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        laws = bar->addMenu(QStringLiteral("&Gesetzestexte"));
        laws->addAction(QStringLiteral("&BauGB"));
        MenuBarKeys::attach(bar);
        window.setCentralWidget(&area);
        project = area.addSubWindow(childWindow<QRadioButton>({"&Details", "&Große Symbole", "&Liste"}));
        profiles = area.addSubWindow(childWindow<QPushButton>({"&Aktuell", "&Neu"}));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override {
        for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
             popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }
    // The line edit of a child window, with the focus. The offscreen
    // desktop leaves the main window inactive after a popup closed.
    QLineEdit* focusIn(QMdiSubWindow* child) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        area.setActiveSubWindow(child);
        auto* edit = child->widget()->findChild<QLineEdit*>();
        edit->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, WaitMs));
        return edit;
    }
    template <typename Control> Control* control(QMdiSubWindow* child, const QString& caption) const {
        for (Control* found : child->widget()->findChildren<Control*>()) {
            if (found->text() == caption) {
                return found;
            }
        }
        return nullptr;
    }

    QMainWindow window;
    QMdiArea area;
    QMenu* file = nullptr;
    QAction* newProject = nullptr;
    QMenu* laws = nullptr;
    QMdiSubWindow* project = nullptr;
    QMdiSubWindow* profiles = nullptr;
};

TEST_F(KeyboardTest, F10AndALoneAltHighlightTheFirstMenuFromAChildWindow) {
    QMenuBar* bar = window.menuBar();
    for (const auto& way : menuBarWays) {
        SCOPED_TRACE(way.key);
        QLineEdit* edit = focusIn(project);
        way.press(edit);
        EXPECT_EQ(bar->activeAction(), file->menuAction());
        EXPECT_TRUE(bar->hasFocus());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "highlighted, not opened";

        // From there the arrows go along the bar and open a menu.
        QTest::keyClick(bar, Qt::Key_Right);
        EXPECT_EQ(bar->activeAction(), laws->menuAction());
        QTest::keyClick(bar, Qt::Key_Down);
        EXPECT_EQ(QApplication::activePopupWidget(), laws);
        QTest::keyClick(laws, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        // Escape leaves the bar, and the child window's control has the keys again.
        QTest::keyClick(bar, Qt::Key_Escape);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, WaitMs));
        EXPECT_EQ(area.activeSubWindow(), project);
    }
    // F10 pressed again leaves the bar as well.
    QLineEdit* edit = focusIn(profiles);
    QTest::keyClick(edit, Qt::Key_F10);
    ASSERT_EQ(bar->activeAction(), file->menuAction());
    QTest::keyClick(bar, Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, WaitMs));
}

// A window of its own that the main window owns, as the project explorer:
// F10, a lone Alt, a menu's letter and a menu item's shortcut pressed there
// bring the main window to the front and do there what they do in it. A
// key or a letter that the window's controls take stays with them.
TEST_F(KeyboardTest, AWindowThatTheMainWindowOwnsLendsItTheMenuKeys) {
    QMenuBar* bar = window.menuBar();
    QWidget explorer(&window, Qt::Window);
    auto* layout = new QVBoxLayout(&explorer);
    auto* tree = new QListWidget;
    tree->addItems({QStringLiteral("Nordstadt"), QStringLiteral("Süd")});
    auto* details = new QPushButton(QStringLiteral("&Details"));
    layout->addWidget(tree);
    layout->addWidget(details);
    int detailsPressed = 0;
    QObject::connect(details, &QPushButton::clicked, [&detailsPressed] { ++detailsPressed; });
    explorer.resize(300, 200);
    int newProjects = 0;
    QObject::connect(newProject, &QAction::triggered, [&newProjects] { ++newProjects; });
    const auto inExplorer = [&] {
        explorer.show();
        explorer.raise();
        explorer.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&explorer));
        tree->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([tree] { return tree->hasFocus(); }, WaitMs));
    };
    for (const auto& way : menuBarWays) {
        SCOPED_TRACE(way.key);
        inExplorer();
        way.press(tree);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == file->menuAction(); }, WaitMs));
        EXPECT_TRUE(window.isActiveWindow());
        EXPECT_TRUE(bar->hasFocus());
        QTest::keyClick(bar, Qt::Key_Escape);
        EXPECT_EQ(bar->activeAction(), nullptr);
    }

    // As the window system delivers it: to the window's own object first,
    // here and in a main window where no control has the keys.
    inExplorer();
    QTest::keyClick(explorer.windowHandle(), Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == file->menuAction(); }, WaitMs));
    QTest::keyClick(bar, Qt::Key_Escape);
    area.closeAllSubWindows();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (QWidget* focus = QApplication::focusWidget()) {
        focus->clearFocus();
    }
    QTest::keyClick(window.windowHandle(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activePopupWidget() == laws; }, WaitMs));
    QTest::keyClick(laws, Qt::Key_Escape);

    inExplorer();
    QTest::keyClick(tree, Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activePopupWidget() == laws; }, WaitMs));
    QTest::keyClick(laws, Qt::Key_Escape);

    // The window's own letter comes before the menu's.
    inExplorer();
    QTest::keyClick(tree, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&detailsPressed] { return detailsPressed == 1; }, WaitMs));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(explorer.isActiveWindow());

    inExplorer();
    QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&newProjects] { return newProjects == 1; }, WaitMs));
    EXPECT_TRUE(window.isActiveWindow());

    // The arrows stay with the window's own list.
    inExplorer();
    tree->setCurrentRow(0);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentRow(), 1);
    EXPECT_TRUE(explorer.isActiveWindow());
    EXPECT_EQ(newProjects, 1);
}

// "&Details" and "&Große Symbole" of the project window share their letters
// with "&Datei" and "&Gesetzestexte": the menus open, the view stays. A
// letter that no menu has still reaches the child window's control.
TEST_F(KeyboardTest, AMenuLetterOpensTheMenuBeforeAChildsControlOfTheSameLetter) {
    auto* details = control<QRadioButton>(project, QStringLiteral("&Details"));
    auto* bigIcons = control<QRadioButton>(project, QStringLiteral("&Große Symbole"));
    auto* list = control<QRadioButton>(project, QStringLiteral("&Liste"));
    ASSERT_NE(details, nullptr);
    ASSERT_NE(bigIcons, nullptr);
    ASSERT_NE(list, nullptr);
    const struct {
        Qt::Key letter;
        QMenu* opens;
        bool checksList;
    } cases[] = {
        {Qt::Key_D, file, false},
        {Qt::Key_G, laws, false},
        {Qt::Key_L, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.letter).toString().toStdString());
        QLineEdit* edit = focusIn(project);
        QTest::keyClick(edit, c.letter, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), c.opens);
        if (c.opens != nullptr) {
            EXPECT_EQ(c.opens->activeAction(), c.opens->actions().value(0)) << "its first item highlighted";
            QTest::keyClick(c.opens, Qt::Key_Escape);
            QTest::keyClick(window.menuBar(), Qt::Key_Escape);
        }
        // A button clicked by its letter shows the press for a moment first.
        EXPECT_EQ(QTest::qWaitFor([list] { return list->isChecked(); }, c.checksList ? WaitMs : 300),
                  c.checksList);
        EXPECT_FALSE(details->isChecked());
        EXPECT_FALSE(bigIcons->isChecked());
    }
}

TEST_F(KeyboardTest, AChildWindowWithAMenuBarOfItsOwnKeepsItsLetters) {
    auto* ownBar = new QMenuBar;
    QMenu* ownFile = ownBar->addMenu(QStringLiteral("&Datei"));
    ownFile->addAction(QStringLiteral("&Schliessen"));
    QMdiSubWindow* viewer = area.addSubWindow(childWindow<QPushButton>({}, ownBar));
    viewer->show();
    QTest::keyClick(focusIn(viewer), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), ownFile);
}

// A wizard's last page: a text of several lines and the buttons, whose
// "Weiter" has become "Fertig".
TEST(AltLettersTypeNothing, AnAltLetterThatNothingTakesLeavesATextAsItWas) {
    AltLettersTypeNothing::install();
    QDialog page;
    auto* layout = new QVBoxLayout(&page);
    auto* rich = new QTextEdit;
    auto* plain = new QPlainTextEdit;
    auto* finish = new QPushButton(QStringLiteral("&Fertig"));
    layout->addWidget(rich);
    layout->addWidget(plain);
    layout->addWidget(finish);
    int finished = 0;
    QObject::connect(finish, &QPushButton::clicked, [&finished] { ++finished; });
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    const auto textOf = [](QWidget* edit) {
        if (auto* asRich = qobject_cast<QTextEdit*>(edit)) {
            return asRich->toPlainText();
        }
        return static_cast<QPlainTextEdit*>(edit)->toPlainText();
    };
    for (QWidget* edit : {static_cast<QWidget*>(rich), static_cast<QWidget*>(plain)}) {
        SCOPED_TRACE(edit->metaObject()->className());
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, WaitMs));
        QTest::keyClick(edit, Qt::Key_W, Qt::AltModifier);
        EXPECT_EQ(textOf(edit), QString());
        QTest::keyClick(edit, Qt::Key_W);
        QTest::keyClick(edit, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(textOf(edit), QStringLiteral("w@")) << "plain letters and AltGr's still type";
        const int before = finished;
        QTest::keyClick(edit, Qt::Key_F, Qt::AltModifier);
        // A button clicked by its letter shows the press for a moment first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished == before + 1; }, WaitMs))
            << "a button's letter still presses it";
        EXPECT_EQ(textOf(edit), QStringLiteral("w@"));
    }
}

} // namespace
