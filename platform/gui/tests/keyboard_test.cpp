// The keyboard in a main window with child windows: F10 and a lone Alt reach
// the menu bar from any child window, Alt with a menu's letter opens that
// menu before a child's control of the same letter, and a closed dialog
// gives the focus back to the control that opened it; a child window's
// frame that gets the focus passes it on to its control.
#include "gui/alt_letters_type_nothing.h"
#include "gui/dialog_focus_return.h"
#include "gui/menu_bar_keys.h"
#include "gui/window_placement.h"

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
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tessarin::gui;

namespace {

constexpr int WaitMs = 5000;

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
        file->addAction(QStringLiteral("Projekt &neu"));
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
    QMenu* laws = nullptr;
    QMdiSubWindow* project = nullptr;
    QMdiSubWindow* profiles = nullptr;
};

TEST_F(KeyboardTest, F10AndALoneAltHighlightTheFirstMenuFromAChildWindow) {
    QMenuBar* bar = window.menuBar();
    const struct {
        const char* key;
        std::function<void(QWidget*)> press;
    } ways[] = {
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
    for (const auto& way : ways) {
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

// A dialog that the profile window opens: when it closes, the profile
// window and its control have the focus again, not the project window.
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

TEST(DialogFocusReturn, TheControlThatOpenedADialogHasTheFocusAgainWhenItCloses) {
    DialogFocusReturn::install();
    QMainWindow window;
    window.resize(900, 700);
    QMdiArea area;
    window.setCentralWidget(&area);
    QMdiSubWindow* project = area.addSubWindow(new QListWidget);
    auto* profileList = new QListWidget;
    QMdiSubWindow* profiles = area.addSubWindow(profileList);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        const char* what;
        bool opensAWindow;
    } cases[] = {{"a dialog that only asks", false}, {"a dialog that opens a child window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        area.setActiveSubWindow(profiles);
        profileList->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([profileList] { return profileList->hasFocus(); }, WaitMs));
        QPointer<QListWidget> opened;
        QDialog dialog(profileList);
        QObject::connect(&dialog, &QDialog::accepted, &dialog, [&] {
            if (c.opensAWindow) {
                opened = new QListWidget;
                area.addSubWindow(opened)->show();
                area.setActiveSubWindow(area.subWindowList().last());
                opened->setFocus();
            } else {
                // What the dialog's work does to the other child windows
                // must not take the keyboard there.
                area.setActiveSubWindow(project);
            }
        });
        QTimer::singleShot(0, &dialog, [&dialog] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            dialog.accept();
        });
        dialog.exec();
        QWidget* expected = c.opensAWindow ? static_cast<QWidget*>(opened.data()) : profileList;
        EXPECT_TRUE(QTest::qWaitFor([expected] { return QApplication::focusWidget() == expected; }, WaitMs))
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "nothing");
        EXPECT_EQ(area.activeSubWindow()->widget(), expected);
        delete opened.data();
    }
}

// The MDI area focuses a child window's frame when it activates the window
// again while its control has the focus: the control gets it back, and a
// window whose controls never had the focus gives it to its first one.
TEST(ChildWindowFocus, AFrameThatGetsTheFocusPassesItOnToItsControl) {
    QMainWindow window;
    window.resize(900, 700);
    QMdiArea area;
    window.setCentralWidget(&area);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const bool focusedBefore : {true, false}) {
        SCOPED_TRACE(focusedBefore ? "the control that had it" : "the first control");
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        QMdiSubWindow* frame = showInArea(&area, content);
        QLineEdit* expected = focusedBefore ? second : first;
        if (focusedBefore) {
            second->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([second] { return second->hasFocus(); }, WaitMs));
        }
        frame->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([expected] { return expected->hasFocus(); }, WaitMs));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Wohnbau"));
        EXPECT_EQ(expected->text(), QStringLiteral("Wohnbau"));
        delete frame;
    }
}

} // namespace
