// The load and delete dialogs in the base's fake main window: an empty
// project table, clicking and double clicking in the list, choosing by the
// keyboard, deleting (No, Yes, an open project), and the main window's
// project-chooser slot that the dialogs borrow and give back.
#include "explorer_test_support.h"
#include "projects/projekt_explorer.h"
#include "projects/wdlg_projekt_laden.h"
#include "projects/wdlg_projekt_loeschen.h"
#include "testing/widget_assertions.h"

#include <QTest>

namespace tessarin::projects {
namespace {

// addProjects fills the project table with two projects. makeDialog builds each dialog on the fake
// main window and tracks it with a QPointer, so TearDown deletes only the dialogs still alive.
class ProjectDialogsTest : public testing::ProjectsTest {
protected:
    void addProjects() {
        addProject({QStringLiteral("Nordstadt"), 1, makeFolder(QStringLiteral("Nordstadt/CAD")), {}, {}, {}});
        addProject({QStringLiteral("Süd"), 2, makeFolder(QStringLiteral("Sued/CAD")), {}, {}, {}});
        tables::PM_DB table;
        // Projects are found under the "PROJEKTE" order by their upper-case name, so "Nordstadt"
        // is sought as "NORDSTADT".
        ASSERT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
        ASSERT_TRUE(table.Seek(QStringLiteral("NORDSTADT")));
        // The record is locked before FieldPut and unlocked only after Commit has written INFO.
        ASSERT_TRUE(table.RLock(table.RecNo()));
        EXPECT_TRUE(table.FieldPut("INFO", QStringLiteral("Bebauungsplan Nord")));
        ASSERT_TRUE(table.Commit());
        table.Unlock(table.RecNo());
    }
    template <typename Dialog> Dialog* makeDialog() {
        auto* dialog = new Dialog(mainWindow_.get());
        dialogs_ << dialog;
        return dialog;
    }
    void TearDown() override {
        for (const QPointer<QWidget>& dialog : dialogs_) {
            // Dialogs that have already been destroyed are null here, and deleting null does
            // nothing.
            delete dialog.data();
        }
        ProjectsTest::TearDown();
    }
    // visualRect is in viewport coordinates, which matches mouse clicks sent to list->viewport().
    QPoint centreOf(WDLGPROJEKTLADEN* dialog, int row) const {
        QListView* list = dialog->projectList();
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    QList<QPointer<QWidget>> dialogs_;
};

TEST_F(ProjectDialogsTest, AnEmptyProjectTableIsReportedAndTheDialogEndsUnused) {
    auto* dialog = makeDialog<WDLGPROJEKTLOESCHEN>();
    // With an empty table, constructing the delete dialog shows one box at once, captioned
    // "Projekt laden".
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Projekt laden"));
    EXPECT_EQ(
        messages_->boxes().at(0).text,
        QStringLiteral("Es wurde noch kein Projekt angelegt!\r\nBitte wählen Sie im Menü 'Projekt neu'"));
    EXPECT_EQ(dialog->Show(), 0);
    // The chooser slot stays 0, so the unused dialog never took it.
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), 0u);
}

TEST_F(ProjectDialogsTest, ClickingShowsTheDescriptionAndClickingBesideBeepsAndKeepsIt) {
    addProjects();
    auto* dialog = makeDialog<WDLGPROJEKTLADEN>();
    dialog->show();
    QListView* list = dialog->projectList();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Nordstadt"));
    // While the dialog is open, its address is held in the main window's chooser slot.
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), reinterpret_cast<qulonglong>(dialog));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(dialog, 0));
    EXPECT_EQ(dialog->selectedProject(), QStringLiteral("Nordstadt"));
    EXPECT_EQ(dialog->infoText(), QStringLiteral("Bebauungsplan Nord"));
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(*dialog));
    tessarin::testing::saveScreenshot(*dialog, QStringLiteral("projekt_laden"));

    // This point lies 3 pixels in from the viewport's bottom-right corner, below the two rows, and
    // the assertion checks that it hits no row.
    const QPoint beside(list->viewport()->width() - 3, list->viewport()->height() - 3);
    ASSERT_FALSE(list->indexAt(beside).isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beside);
    // The click beside the rows produces exactly one Warning beep and changes neither the
    // selection nor the current row.
    EXPECT_EQ(messages_->beeps(), QList<win::BeepSound>({win::BeepSound::Warning}));
    EXPECT_EQ(dialog->selectedProject(), QStringLiteral("Nordstadt"));
    EXPECT_EQ(dialog->infoText(), QStringLiteral("Bebauungsplan Nord"));
    EXPECT_EQ(list->currentIndex().row(), 0);
}

// The arrow keys choose a project as a click does, and Enter asks and
// deletes it.
TEST_F(ProjectDialogsTest, TheKeyboardChoosesAndDeletesAProject) {
    addProjects();
    auto* dialog = makeDialog<WDLGPROJEKTLOESCHEN>();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QListView* list = dialog->projectList();
    // Keys are sent straight to the list, but the dialog may only react once the list has focus,
    // so the test waits up to 5000 ms for it.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, 5000)) << "the list has the keys first";
    EXPECT_EQ(dialog->selectedProject(), QString()) << "nothing chosen before a key";

    // On the first project the cursor cannot move left: the key chooses it.
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_TRUE(
        QTest::qWaitFor([dialog] { return dialog->selectedProject() == QStringLiteral("Nordstadt"); }, 5000));
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(dialog->selectedProject(), QStringLiteral("Süd"));
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(dialog->selectedProject(), QStringLiteral("Nordstadt"));
    EXPECT_EQ(dialog->infoText(), QStringLiteral("Bebauungsplan Nord"));

    // The answer is queued before Return, since the question box is answered from this queue.
    messages_->queueAnswer(QMessageBox::Yes);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_FALSE(messages_->boxes().isEmpty());
    EXPECT_EQ(messages_->boxes().last().text,
              QStringLiteral("Wollen Sie das Projekt Nordstadt wirklich löschen?"));
    EXPECT_EQ(projectNames(), QStringList{"Süd"});
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ProjectDialogsTest, DoubleClickOpensTheProjectAndEndsTheDialog) {
    addProjects();
    auto* dialog = makeDialog<WDLGPROJEKTLADEN>();
    dialog->show();
    // The signal is emitted directly with row 1 of the dialog's model, which is "Süd", rather than
    // simulating a double click.
    emit dialog->projectList()->doubleClicked(dialog->projects()->index(1, 0));
    ASSERT_EQ(mainWindow_->openRequests.size(), 1);
    EXPECT_EQ(mainWindow_->openRequests.at(0).at(0), QStringLiteral("Süd"));
    EXPECT_FALSE(dialog->isVisible());
    // Opening hides the dialog and frees the chooser slot.
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), 0u);
}

TEST_F(ProjectDialogsTest, TheExplorerKeepsItsSlotWhileAndAfterADialogRuns) {
    addProjects();
    // As the main window's command opens the explorer.
    auto* explorer = makeDialog<PROJEKTEXPLORER>();
    // The explorer holds the slot under its own handle before the dialog is built.
    mainWindow_->setNPROJEKTLADEN(explorer->handle());
    auto* dialog = makeDialog<WDLGPROJEKTLOESCHEN>();
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), reinterpret_cast<qulonglong>(dialog));
    dialog->PB_ABBRUCH();
    // Cancelling hands the slot back to the explorer's handle instead of clearing it.
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), explorer->handle());
    EXPECT_EQ(mainWindow_->projectChooser(), explorer);
}

TEST_F(ProjectDialogsTest, DeleteDialogAsksRefusesOpenProjectsAndReportsTheChange) {
    addProjects();
    // The cases run in order on one table. The No and the open-project cases must leave Nordstadt
    // in place for the last case to delete it.
    const struct {
        bool open;
        QMessageBox::StandardButton answer;
        QString lastBox;
        QStringList left;
    } cases[] = {
        {false,
         QMessageBox::No,
         QStringLiteral("Wollen Sie das Projekt Nordstadt wirklich löschen?"),
         {"Nordstadt", "Süd"}},
        {true,
         QMessageBox::Yes,
         QStringLiteral("Ein geöffnetes Projekt kann nicht gelöscht werden!"),
         {"Nordstadt", "Süd"}},
        {false,
         QMessageBox::Yes,
         QStringLiteral("Wollen Sie das Projekt Nordstadt wirklich löschen?"),
         {"Süd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastBox.toStdString());
        if (c.open) {
            // Open projects are listed by their upper-case name.
            mainWindow_->openProjects << QStringLiteral("NORDSTADT");
        }
        // The flag is reset so that each case reports only its own change.
        mainWindow_->setPROJEKTCHANGED(false);
        auto* dialog = makeDialog<WDLGPROJEKTLOESCHEN>();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Projekt löschen"));
        // Row 0 is Nordstadt, the project that every case works on.
        dialog->LISTVIEWMOUSEBUTTONDOWN(dialog->projects()->index(0, 0));
        // Only the first case takes the screenshot, while both projects are still listed.
        if (!c.open && c.answer == QMessageBox::No) {
            dialog->show();
            EXPECT_TRUE(tessarin::testing::nothingSqueezed(*dialog));
            tessarin::testing::saveScreenshot(*dialog, QStringLiteral("projekt_loeschen"));
        }
        messages_->queueAnswer(c.answer);
        dialog->PB_OK();
        EXPECT_EQ(messages_->boxes().last().text, c.lastBox);
        EXPECT_EQ(projectNames(), c.left);
        // PROJEKTCHANGED is set only when a project was actually deleted, which is when one
        // project is left.
        EXPECT_EQ(mainWindow_->PROJEKTCHANGED(), c.left.size() == 1);
        EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), 0u);
        if (c.open) {
            // The project is closed again so that the next case can delete Nordstadt.
            mainWindow_->REMOVEPROJEKT(QStringLiteral("NORDSTADT"));
        }
        // Clearing the boxes makes sure the next case checks its own last box.
        messages_->clear();
    }
}

} // namespace
} // namespace tessarin::projects
