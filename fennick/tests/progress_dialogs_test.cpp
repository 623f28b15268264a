// The two progress dialogs: texts, the bars' percentages (a total of 0 does not
// divide by zero) and ending the animation dialog once.
#include "fennick/wdlg_animation.h"
#include "fennick/wdlg_update_objekt_dbs.h"
#include "testing/widget_assertions.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace tessarin::fennick {

namespace {

TEST(WDLGUPDATEOBJEKTDBS, BarsShowTheShareOfTheirTotals) {
    WDLGUPDATEOBJEKTDBS dialog;
    EXPECT_EQ(dialog.windowTitle(), "Ich aktualisiere die Objektdatenbanken...");
    EXPECT_FALSE(dialog.isModal());
    // The file total is 3 and the record total 1000; the percentages below are shares of these.
    dialog.ANZAHLDATEIEN(3);
    dialog.ANZAHLSAETZE(1000);
    dialog.Show(MyDialogWindow::ShowCentered);

    const struct {
        long n;
        int position;
    } records[] = {{1, 0}, {10, 1}, {999, 99}, {1000, 100}, {1500, 100}};
    for (const auto& c : records) {
        EXPECT_TRUE(dialog.UPDATEBARSATZ(c.n));
        EXPECT_EQ(dialog.PositionSatz(), c.position) << c.n;
        // The bar shows the position, but never less than its minimum.
        EXPECT_EQ(dialog.BarSatz()->value(), qMax(c.position, dialog.BarSatz()->minimum())) << c.n;
    }
    dialog.UPDATEBARDATEI(2);
    // 2 of 3 files gives 66, the fraction being dropped.
    EXPECT_EQ(dialog.PositionDatei(), 66);

    dialog.DATEI("DODIRID");
    dialog.SATZ(42);
    EXPECT_EQ(dialog.TextDatei(), "Bearbeite Profil: DODIRID");
    EXPECT_EQ(dialog.TextSatz(), "Bearbeite Objekt: 42");
    dialog.EndDialog(0);
}

TEST(WDLGUPDATEOBJEKTDBS, TotalOfNothingLeavesTheBarsAtTheirStart) {
    WDLGUPDATEOBJEKTDBS dialog;
    // No totals were set, so the updates must still succeed and both positions stay at 0 instead
    // of dividing by zero.
    EXPECT_TRUE(dialog.UPDATEBARDATEI(5));
    EXPECT_TRUE(dialog.UPDATEBARSATZ(1));
    EXPECT_EQ(dialog.PositionDatei(), 0);
    EXPECT_EQ(dialog.PositionSatz(), 0);
    EXPECT_EQ(dialog.BarDatei()->value(), dialog.BarDatei()->minimum());
    // Values past the range of int are expected to give 100 rather than overflow in the
    // arithmetic.
    EXPECT_EQ(WDLGUPDATEOBJEKTDBS::percent(4'000'000'000L, 4'000'000'000U), 100) << "no overflow";
}

TEST(ProgressDialogs, KeepTheirWidthWhileTheirTextsChange) {
    // 400 characters make a text far wider than the dialog, so any resize to fit it would show in
    // the width.
    const QString longName(400, QLatin1Char('W'));
    WDLGUPDATEOBJEKTDBS update;
    update.Show(MyDialogWindow::ShowCentered);
    tessarin::testing::saveScreenshot(update, QStringLiteral("profile_aktualisieren"));
    const int updateWidth = update.width();
    update.DATEI(longName);
    // Processing events lets any pending layout run before the width is read.
    QApplication::processEvents();
    EXPECT_EQ(update.width(), updateWidth);
    EXPECT_EQ(update.TextDatei(), "Bearbeite Profil: " + longName) << "the whole text is kept";

    QWidget owner;
    WDLGANIMATION animation(&owner, "Objektdaten exportieren");
    animation.SHOW(MyDialogWindow::ShowCentered);
    tessarin::testing::saveScreenshot(animation, QStringLiteral("animation"));
    const int animationWidth = animation.width();
    animation.INFO(longName);
    QApplication::processEvents();
    EXPECT_EQ(animation.width(), animationWidth);
    EXPECT_EQ(animation.INFO(), longName);
    animation.ENDDIALOG();
    update.EndDialog(0);
}

// Counts EndDialog calls, so the test can show that two ENDDIALOG calls end the dialog only once.
class CountingAnimation : public WDLGANIMATION {
public:
    using WDLGANIMATION::WDLGANIMATION;
    void EndDialog(int result) override {
        ++ended;
        WDLGANIMATION::EndDialog(result);
    }
    int ended = 0;
};

TEST(WDLGANIMATION, DefaultsTextsAndASingleEnd) {
    QWidget owner;
    // The owner's cursor is set, so the test can check that the dialog shows the wait cursor while
    // running and gives the owner's cursor back once ended.
    owner.setCursor(Qt::PointingHandCursor);
    CountingAnimation dialog(&owner, "Objektdaten exportieren");
    EXPECT_EQ(dialog.windowTitle(), "Objektdaten exportieren");
    EXPECT_EQ(dialog.INFO(), "Kopievorgang läuft");
    EXPECT_FALSE(dialog.findChild<QLabel*>("FTDUMMY")->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(dialog.isModal());

    EXPECT_EQ(dialog.SHOW(), 0) << "modeless: the caller goes on";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.AnimationRunning());
    dialog.INFO("Profil 2 von 3");
    EXPECT_EQ(dialog.INFO(), "Profil 2 von 3");

    dialog.ENDDIALOG();
    // The second call must not reach EndDialog again.
    dialog.ENDDIALOG();
    EXPECT_EQ(dialog.ended, 1);
    EXPECT_EQ(dialog.result(), WDLGANIMATION::EndedResult);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.AnimationRunning());
    EXPECT_EQ(dialog.cursor().shape(), Qt::PointingHandCursor);
}

TEST(WDLGANIMATION, EveryAnimationNumberShowsTheBusyAnimationInPlaceOfTheDummy) {
    // The shell's animations are not here: whatever number the caller gives,
    // the user sees the busy animation where the layout put the dummy.
    QWidget owner;
    // The default, 161, 0 and -1 are all expected to give the same busy animation.
    for (const int number : {WDLGANIMATION::DefaultAnimation, 161, 0, -1}) {
        WDLGANIMATION dialog(&owner, "Objektdaten importieren", "Kopievorgang läuft", number);
        dialog.SHOW(MyDialogWindow::ShowCentered);
        auto* busy = dialog.findChild<QProgressBar*>("ANIMATION");
        ASSERT_NE(busy, nullptr) << number;
        EXPECT_TRUE(busy->isVisible()) << number;
        // A QProgressBar whose maximum is 0 shows the running busy indicator instead of a
        // percentage.
        EXPECT_EQ(busy->maximum(), 0) << "a bar that runs without end: " << number;
        const QSize dummy = dialog.findChild<QLabel*>("FTDUMMY")->minimumSize();
        // The bar must fill at least nine tenths of the dummy's minimum width; a 200 pixel dummy
        // needs a bar of 180 or more.
        EXPECT_GE(busy->width(), dummy.width() * 9 / 10) << number;
        EXPECT_GT(busy->height(), 0) << number;
        dialog.ENDDIALOG();
    }
}

} // namespace

} // namespace tessarin::fennick
