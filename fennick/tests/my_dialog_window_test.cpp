// The dialog base: every way of ending runs EndDialog, and a dialog used as
// a page leaves Escape and Enter to the window around it.
#include "fennick/my_dialog_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <gtest/gtest.h>

namespace tessarin::fennick {

namespace {

void pressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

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
        CountingDialog dialog(nullptr, QStringLiteral("TEST_PX"), false);
        EXPECT_EQ(dialog.Show(MyDialogWindow::ShowCentered), 0) << c.how;
        ASSERT_TRUE(dialog.isVisible()) << c.how;
        c.end(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.how;
        EXPECT_EQ(dialog.ended, 1) << c.how;
        EXPECT_EQ(dialog.lastResult, c.result) << c.how;
        EXPECT_EQ(dialog.result(), c.result) << c.how;
    }
}

TEST(MyDialogWindowTest, ShowCentredPutsItInTheMiddleOfTheScreen) {
    MyDialogWindow dialog(nullptr, QStringLiteral("TEST_PX"), false);
    dialog.resize(300, 200);
    dialog.move(0, 0);
    dialog.Show(MyDialogWindow::ShowCentered);
    // The window frame the platform adds once the dialog shows may move the
    // middle by a few pixels.
    const QPoint middle = dialog.screen()->availableGeometry().center();
    EXPECT_LE((dialog.frameGeometry().center() - middle).manhattanLength(), 8);
    dialog.EndDialog(0);
}

TEST(MyDialogWindowTest, KeepsItsTemplateAndModalFlag) {
    MyDialogWindow modal(nullptr, QStringLiteral("wdlgA_PX"), true);
    MyDialogWindow modeless(nullptr, QStringLiteral("wdlgB_PX"), false);
    EXPECT_EQ(modal.DialogTemplate(), QStringLiteral("wdlgA_PX"));
    EXPECT_TRUE(modal.isModal());
    EXPECT_FALSE(modeless.isModal());
}

TEST(MyDialogWindowTest, PageLeavesEscapeToTheDialogAroundIt) {
    CountingDialog outer(nullptr, QStringLiteral("OUTER_PX"), false);
    auto* page = new CountingDialog(&outer, QStringLiteral("PAGE_PX"), false);
    page->BecomePage();
    EXPECT_FALSE(page->isWindow());
    outer.Show();
    ASSERT_TRUE(page->isVisible());
    pressKey(page, Qt::Key_Escape);
    EXPECT_EQ(page->ended, 0);
    EXPECT_TRUE(page->isVisibleTo(&outer));
    EXPECT_EQ(outer.ended, 1);
}

} // namespace

} // namespace tessarin::fennick
