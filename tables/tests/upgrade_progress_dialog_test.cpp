/*
 * Tests that UpgradeProgressDialog shows a non-modal dialog, turns the counts it is given into bar
 * positions as shares of the totals, and lets the dialog go once ended.
 */
#include "tables/upgrade_progress_dialog.h"

#include "fennick/wdlg_update_objekt_dbs.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tessarin::tables {

using namespace tessarin;

TEST(UpgradeProgressDialog, TheUpgradeReportsThroughTheDialog) {
    auto shown = std::make_unique<tables::UpgradeProgressDialog>();
    tables::UpgradeProgress* progress = shown.get();
    QPointer<fennick::WDLGUPDATEOBJEKTDBS> dialog = shown->dialog();

    progress->show();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());

    progress->setANZAHLDATEIEN(4);
    progress->setANZAHLSAETZE(200);
    progress->setDATEI("L_G_LSTARK");
    progress->UPDATEBARDATEI(1);
    progress->setSATZ(50);
    progress->UPDATEBARSATZ(50);
    // Both bars are shares of their totals: file 1 of 4 gives 25, record 50 of 200 gives 25.
    EXPECT_EQ(dialog->PositionDatei(), 25);
    EXPECT_EQ(dialog->PositionSatz(), 25);
    EXPECT_TRUE(dialog->TextDatei().contains("L_G_LSTARK"));

    progress->end();
    EXPECT_EQ(shown->dialog(), nullptr);
    // The dialog is only deleted once posted deferred-delete events run, so the pointer is null
    // only after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    shown.reset(); // ending twice is harmless
}

TEST(UpgradeProgressDialog, NegativeTotalsCountAsNone) {
    tables::UpgradeProgressDialog progress;
    progress.setANZAHLDATEIEN(-3);
    progress.UPDATEBARDATEI(2);
    // A total of -3 is taken as none, so the bar stays at 0.
    EXPECT_EQ(progress.dialog()->PositionDatei(), 0);
}

} // namespace tessarin::tables
