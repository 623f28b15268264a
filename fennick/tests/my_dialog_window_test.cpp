// The dialog base: every way of ending runs EndDialog, and a dialog used as
// a page leaves Escape and Enter to the window around it.
#include "fennick/my_dialog_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tessarin::fennick {

namespace {

// Sends a lone key press to the widget through sendEvent, which delivers it at once and without a
// release, so the Escape and page cases see the dialog's own key handling before the next check.
void pressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Counts the calls to EndDialog and keeps the last result, then passes on to the base so the
// dialog really closes; the tests read ended to show that an ending went through this one method
// exactly once.
class CountingDialog : public MyDialogWindow {
public:
    using MyDialogWindow::MyDialogWindow;
    void EndDialog(int result) override {
        ++ended;
        lastResult = result;
        MyDialogWindow::EndDialog(result);
    }
    int ended = 0;
    int lastResult = -1;
};

// Close and Escape are expected to end with Rejected just as reject does, because they are meant
// to take the same path through EndDialog.
TEST(MyDialogWindowTest, EveryWayOfEndingRunsEndDialog) {
    struct Case {
        const char* how;
        std::function<void(CountingDialog&)> end;
        int result;
    };
    const Case cases[] = {
        {"EndDialog", [](CountingDialog& d) { d.EndDialog(7); }, 7},
        {"accept", [](CountingDialog& d) { d.accept(); }, QDialog::Accepted},
        {"reject", [](CountingDialog& d) { d.reject(); }, QDialog::Rejected},
        {"close", [](CountingDialog& d) { d.close(); }, QDialog::Rejected},
        {"Escape", [](CountingDialog& d) { pressKey(&d, Qt::Key_Escape); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh dialog, so ended starts at 0 and the expected count of 1 holds
        // per case; the false flag makes it modeless, so Show returns 0 at once instead of
        // blocking.
        CountingDialog dialog(nullptr, QStringLiteral("TEST_PX"), false);
        EXPECT_EQ(dialog.Show(MyDialogWindow::ShowCentered), 0) << c.how;
        ASSERT_TRUE(dialog.isVisible()) << c.how;
        c.end(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.how;
        EXPECT_EQ(dialog.ended, 1) << c.how;
        EXPECT_EQ(dialog.lastResult, c.result) << c.how;
        // Checking QDialog::result as well as lastResult means an override that skipped the base
        // EndDialog would fail here.
        EXPECT_EQ(dialog.result(), c.result) << c.how;
    }
}

TEST(MyDialogWindowTest, ShowCentredPutsItInTheMiddleOfTheScreen) {
    MyDialogWindow dialog(nullptr, QStringLiteral("TEST_PX"), false);
    dialog.resize(300, 200);
    // The dialog starts in the top-left corner, so a passing check can only come from Show
    // centring it.
    dialog.move(0, 0);
    dialog.Show(MyDialogWindow::ShowCentered);
    // The window frame the platform adds once the dialog shows may move the
    // middle by a few pixels.
    const QPoint middle = dialog.screen()->availableGeometry().center();
    // Allows a Manhattan distance of 8 pixels; a frame 4 pixels off in both x and y still passes.
    EXPECT_LE((dialog.frameGeometry().center() - middle).manhattanLength(), 8);
    dialog.EndDialog(0);
}

// The second constructor argument comes back unchanged from DialogTemplate, and the third sets the
// modal flag that isModal reports.
TEST(MyDialogWindowTest, KeepsItsTemplateAndModalFlag) {
    MyDialogWindow modal(nullptr, QStringLiteral("wdlgA_PX"), true);
    MyDialogWindow modeless(nullptr, QStringLiteral("wdlgB_PX"), false);
    EXPECT_EQ(modal.DialogTemplate(), QStringLiteral("wdlgA_PX"));
    EXPECT_TRUE(modal.isModal());
    EXPECT_FALSE(modeless.isModal());
}

TEST(MyDialogWindowTest, PageLeavesEscapeToTheDialogAroundIt) {
    CountingDialog outer(nullptr, QStringLiteral("OUTER_PX"), false);
    // Owned by outer through its parent, so it is deleted with outer and needs no delete of its
    // own.
    auto* page = new CountingDialog(&outer, QStringLiteral("PAGE_PX"), false);
    page->BecomePage();
    EXPECT_FALSE(page->isWindow());
    outer.Show();
    ASSERT_TRUE(page->isVisible());
    // The page is no window after BecomePage, so the Escape it gets must end outer once, while the
    // page itself is not ended and stays visible inside outer.
    pressKey(page, Qt::Key_Escape);
    EXPECT_EQ(page->ended, 0);
    EXPECT_TRUE(page->isVisibleTo(&outer));
    EXPECT_EQ(outer.ended, 1);
}

// Enter presses the button that has the keys, also where it is not the
// default: "Abbrechen" reached with Tab cancels rather than ending the dialog
// with "OK". In an edit Enter still presses the default button; on a page the
// dialog around it presses the page's button.
TEST(MyDialogWindowTest, EnterPressesTheButtonThatHasTheKeys) {
    CountingDialog dialog(nullptr, QStringLiteral("TEST_PX"), false);
    auto* edit = new QLineEdit(&dialog);
    auto* page = new CountingDialog(&dialog, QStringLiteral("PAGE_PX"), false);
    page->BecomePage();
    auto* search = new QPushButton(QStringLiteral("Suchen..."), page);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    // The page sits in the tab order between the edit and OK, so its button takes focus like the
    // dialog's own buttons.
    for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(page),
                             static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
        layout->addWidget(control);
    // Only OK is the default; autoDefault is off on search and cancel, so neither becomes a
    // default merely by taking focus, yet Enter must still press them when they have it.
    ok->setDefault(true);
    for (QPushButton* button : {search, cancel})
        button->setAutoDefault(false);
    QStringList pressed;
    for (QPushButton* button : {search, ok, cancel})
        QObject::connect(button, &QPushButton::clicked, [&pressed, button] { pressed << button->text(); });
    dialog.Show();
    dialog.activateWindow();
    // Key clicks reach the focus widget only in the active window; waiting for it keeps the first
    // case from failing at random.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const struct {
        QWidget* keys;
        Qt::Key key;
        const char* pressed;
    } cases[] = {
        {cancel, Qt::Key_Return, "Abbrechen"},
        {cancel, Qt::Key_Enter, "Abbrechen"},
        {ok, Qt::Key_Return, "OK"},
        {edit, Qt::Key_Return, "OK"},
        {search, Qt::Key_Return, "Suchen..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        c.keys->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&c] { return c.keys->hasFocus(); }));
        pressed.clear();
        // Key_Enter is the keypad key, so it goes with KeypadModifier as real keypad input does;
        // Return goes without modifiers.
        QTest::keyClick(c.keys, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(pressed, QStringList{QString::fromUtf8(c.pressed)});
    }
}

} // namespace

} // namespace tessarin::fennick
