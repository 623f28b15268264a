/*
 * Drives the catalogue editor window through the EditorTest fixture. Opening builds a tree of
 * designations from the catalogue, and selecting an item moves the table's record and derives the
 * editor state. Eleven tab pages share that table, and only the current page is bound to it. The
 * tests follow saving, the question before a move, new, copy and delete. They check each path
 * against another workstation's lock, delete or reuse of a record, text the file cannot hold, and
 * a close during a rebuild.
 */
#include "editor_fixture.h"
#include "fennick/wdlg_auswahl.h"
#include "fennick/wdlg_eingabe.h"
#include "harrowin/my_server.h"
#include "support/other_workstation.h"
#include "support/table_letters.h"
#include "support/test_files.h"
#include "testing/widget_assertions.h"

#include <QTest>
#include <QTreeView>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

TEST_F(EditorTest, OpeningShowsTheCatalogueAsATreeWithTheProfileInTheCaption) {
    makeSmallCatalogue();
    open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Objektverwaltung [Standard]"));
    // The small catalogue's six records are 01000, 01100, 01101, 01102, 02000 and 02001, and the
    // status text counts them.
    EXPECT_EQ(statusBar.messages().last(), QStringLiteral("Ich habe 6 Objekte geladen!"));
    const QModelIndex root = editor->TreeItems()->root();
    EXPECT_EQ(root.data().toString(), QStringLiteral("Festsetzungen"));
    EXPECT_TRUE(root.data(Qt::FontRole).value<QFont>().bold());
    // The root has no record of its own. The chapters 01000 and 02000 hang below it, and the group
    // 01100 holds 01101 and 01102.
    EXPECT_EQ(itemsBelow(root), (QStringList{"01000 Art der baulichen Nutzung", "02000 Verkehrsflächen"}));
    EXPECT_EQ(itemsBelow(editor->TreeItems()->indexOf("01100")),
              (QStringList{"01101 Reines Wohngebiet", "01102 Allgemeines Wohngebiet"}));
    EXPECT_EQ(editor->TreeItems()->indexOf("02001").data(DesignationTree::ImageRole).toInt(), 3);
    EXPECT_TRUE(editor->Tree()->isExpanded(root));
    // Opening stays on the first record, the chapter 01000, so NTOPO is 99 and both the draw and
    // save buttons are off.
    EXPECT_EQ(current(), QStringLiteral("01000"));
    EXPECT_FALSE(editor->codeEdit()->isEnabled());
    EXPECT_FALSE(editor->BUSY());
    EXPECT_FALSE(progressBar.isVisible());
    // The first record is a chapter heading: nothing to draw, nothing to edit.
    EXPECT_FALSE(editor->drawButton()->isEnabled());
    EXPECT_EQ(editor->STATE()->NTOPO, 99);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
}

TEST_F(EditorTest, AnEmptyCatalogueHasOnlyTheRoot) {
    makeCatalogue({});
    makeProfiles({});
    open();
    // Even with no rows and no profiles, the model keeps the root row and the status text counts
    // 0.
    EXPECT_EQ(editor->TreeItems()->model()->rowCount(), 1);
    EXPECT_EQ(itemsBelow(editor->TreeItems()->root()), QStringList());
    EXPECT_EQ(statusBar.messages().last(), QStringLiteral("Ich habe 0 Objekte geladen!"));
}

TEST_F(EditorTest, ElevenPagesWithTheTopologyPageBoundAlone) {
    makeSmallCatalogue();
    open();
    tessarin::fennick::MYTABCONTROL* tabs = editor->tabControl();
    ASSERT_EQ(tabs->count(), 11);
    const QList<tessarin::fennick::MyDataWindow*> pages = editor->Pages()->ATABS();
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        // Caption, tip and class name per page come from editorPages(). At opening only page 0,
        // the topology page, has the table.
        EXPECT_EQ(tabs->tabText(i), editorPages().at(i).caption);
        EXPECT_EQ(tabs->tabToolTip(i), editorPages().at(i).tip);
        EXPECT_EQ(pages.at(i)->objectName(), editorPages().at(i).className);
        EXPECT_EQ(pages.at(i)->Server() != nullptr, i == 0);
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
    // currentNumber counts from 1 while tab indexes count from 0.
    EXPECT_EQ(editor->Pages()->currentNumber(), 1);
}

TEST_F(EditorTest, ChangingTheTabBindsTheNewPageAndUnbindsTheOld) {
    makeSmallCatalogue();
    open();
    const QList<tessarin::fennick::MyDataWindow*> pages = editor->Pages()->ATABS();
    // Tab index 4 is page number 5. The switch unbinds page 0 and binds page 4 to the editor's
    // table.
    editor->tabControl()->setCurrentIndex(4);
    EXPECT_EQ(editor->Pages()->currentNumber(), 5);
    EXPECT_EQ(pages.at(0)->Server(), nullptr);
    EXPECT_EQ(pages.at(4)->Server(), editor->SERVER());
    // A page with nothing to edit shows red; a designation turns it green.
    editor->CHKPBSAVE();
    // Still on the chapter 01000 from opening, so every control on page 5 is disabled.
    EXPECT_TRUE(pages.at(4)->ALLCONTROLSDISABLED());
    editor->selectCode("01101");
    editor->CHKPBSAVE();
    EXPECT_FALSE(pages.at(4)->ALLCONTROLSDISABLED());
    // Page 10, which is not bound, is enabled as well once 01101 is current.
    EXPECT_FALSE(pages.at(9)->ALLCONTROLSDISABLED());
}

TEST_F(EditorTest, TheTreeSelectionMovesTheRecordAndDerivesTheState) {
    makeSmallCatalogue();
    open();
    // selectCode moves the record, and the edits and state follow. 01101 has NTOPO 1 and the hatch
    // and colour flags set, so it can be drawn.
    editor->selectCode("01101");
    EXPECT_EQ(current(), QStringLiteral("01101"));
    EXPECT_EQ(editor->codeEdit()->text(), QStringLiteral("01101"));
    EXPECT_EQ(editor->nameEdit()->text(), QStringLiteral("Reines Wohngebiet"));
    EXPECT_EQ(editor->STATE()->NTOPO, 1);
    EXPECT_TRUE(editor->STATE()->LSWSCHRAFF && editor->STATE()->LFARBRS);
    EXPECT_TRUE(editor->drawButton()->isEnabled());

    // A group heading has no topology: it cannot be drawn.
    editor->selectCode("01100");
    EXPECT_EQ(editor->STATE()->NTOPO, 0);
    EXPECT_FALSE(editor->drawButton()->isEnabled());

    // The root has no record.
    editor->Tree()->setCurrentIndex(editor->TreeItems()->root());
    EXPECT_TRUE(editor->SERVER()->Eof());
    EXPECT_EQ(editor->STATE()->NTOPO, 99);
}

TEST_F(EditorTest, NavigationWrapsAtBothEnds) {
    makeSmallCatalogue();
    open();
    editor->selectCode("02001");
    // From 02001, the last record, next wraps to the first, 01000, and back wraps to 02001 again.
    // The tree selection follows each time.
    editor->PBVOR();
    EXPECT_EQ(current(), QStringLiteral("01000"));
    EXPECT_EQ(selectedItem(), QStringLiteral("01000"));
    editor->PBZURUECK();
    EXPECT_EQ(current(), QStringLiteral("02001"));
    EXPECT_EQ(selectedItem(), QStringLiteral("02001"));
    // One more step back reaches 02000, the record before 02001.
    editor->PBZURUECK();
    EXPECT_EQ(current(), QStringLiteral("02000"));
}

TEST_F(EditorTest, ASearchWithoutAChoiceStaysOnTheRecord) {
    makeSmallCatalogue();
    open();
    editor->selectCode("01102");
    // The handler is registered before the call that opens the dialog. Cancelling leaves the
    // record on 01102.
    answerNextDialog<tessarin::fennick::wdlgAuswahl>(
        [](tessarin::fennick::wdlgAuswahl& dialog) { dialog.PBABBRECHEN(); });
    editor->PBSUCHEN();
    EXPECT_EQ(current(), QStringLiteral("01102"));

    // Row 5 is some other record. The test only checks that the record moved and the tree followed
    // it.
    answerNextDialog<tessarin::fennick::wdlgAuswahl>([](tessarin::fennick::wdlgAuswahl& dialog) {
        dialog.RecordTable()->selectRow(5);
        dialog.PBOK();
    });
    editor->PBSUCHENAME();
    EXPECT_EQ(selectedItem(), current());
    EXPECT_NE(current(), QStringLiteral("01102"));
}

// What the save question does with a changed name when the user moves on.
TEST_F(EditorTest, TheSaveQuestionBeforeAMove) {
    // For each answer, the case lists the record after the move, the name stored for 01101, and
    // whether the typed name stays on screen and marked changed.
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        const char* recordAfter;
        const char* savedName;
        bool editsOnScreen;
    };
    for (const Case& c : {Case{"Ja", QMessageBox::Yes, "01102", "Geändert", false},
                          Case{"Nein", QMessageBox::No, "01102", "Reines Wohngebiet", false},
                          Case{"Abbrechen", QMessageBox::Cancel, "01101", "Reines Wohngebiet", true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new catalogue. The DBF and its CDX index are erased so
        // makeSmallCatalogue writes them afresh.
        erase(QStringLiteral("DODIRID.DBF"));
        erase(QStringLiteral("DODIRID.CDX"));
        makeSmallCatalogue();
        open();
        editor->selectCode("01101");
        type(editor->nameEdit(), QStringLiteral("Geändert"));
        messages->queueAnswer(c.answer);
        // The move raises the question. Yes saves and moves, No drops the edit and moves, and
        // Cancel stays on 01101 with the edit.
        editor->selectCode("01102");
        EXPECT_EQ(current(), QString::fromLatin1(c.recordAfter));
        EXPECT_EQ(selectedItem(), QString::fromLatin1(c.recordAfter));
        EXPECT_EQ(boxesWith("Objektverwaltung").size(), 1);
        EXPECT_EQ(editor->nameEdit()->text() == QStringLiteral("Geändert"), c.editsOnScreen);
        EXPECT_EQ(editor->Changed(), c.editsOnScreen);
        tessarin::catalogue::dbObjVerw table;
        ASSERT_TRUE(table.Seek(QStringLiteral("01101")));
        EXPECT_EQ(table.FieldGetTrim("TYPUS").toString(), QString::fromUtf8(c.savedName));
        // USERMOD is set only when the answer saved the record.
        EXPECT_EQ(table.FieldGet("USERMOD").toBool(), c.answer == QMessageBox::Yes);
        table.Close();
        // The editor and the recorded boxes are cleared, so the next case opens a new editor and
        // counts only its own boxes.
        editor.reset();
        messages->clear();
    }
}

// A click on another designation whose question is cancelled: the tree
// shows the designation the editor still shows and edits.
TEST_F(EditorTest, ACancelledQuestionAfterAClickKeepsTheTreeOnTheEditedDesignation) {
    makeSmallCatalogue();
    open();
    // The click reaches the tree through the window it lies in.
    owner.resize(1400, 900);
    // The owner is shown and large enough to contain the editor, so the click lands inside a
    // visible window.
    editor->setGeometry(0, 0, 1300, 800);
    owner.show();
    editor->show();
    editor->selectCode("01101");
    type(editor->nameEdit(), QStringLiteral("Geändert"));
    messages->queueAnswer(QMessageBox::Cancel);
    QTreeView* tree = editor->Tree();
    const QModelIndex clicked = editor->TreeItems()->indexOf("01102");
    tree->scrollTo(clicked);
    QCoreApplication::processEvents();
    // On the item's text, where the tree shows it.
    const QRect item = tree->visualRect(clicked);
    // Capping x at half the viewport's width keeps the point inside the view when the item's rect
    // runs past it.
    const QPoint where(qMin(item.center().x(), tree->viewport()->width() / 2), item.center().y());
    // These asserts make a missed click fail here instead of showing up later as the wrong record.
    ASSERT_TRUE(tree->viewport()->rect().contains(where));
    ASSERT_EQ(tree->indexAt(where), clicked);
    ASSERT_TRUE(owner.rect().contains(tree->viewport()->mapTo(&owner, where)));
    // A real click, so the tree's own selection handling runs before the editor's question, which
    // is then cancelled.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, where);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxesWith("Objektverwaltung").size(), 1);
    EXPECT_EQ(current(), QStringLiteral("01101"));
    EXPECT_EQ(selectedItem(), QStringLiteral("01101"));
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    // Exactly one row, 01101, is selected, so the cancelled click left no selection on 01102.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(DesignationTree::nameOf(selected.first()), QStringLiteral("01101"));
    EXPECT_EQ(editor->nameEdit()->text(), QStringLiteral("Geändert"));
    EXPECT_TRUE(editor->Changed());
}

TEST_F(EditorTest, ARefusedLockKeepsTheEditsAndSaysWhy) {
    makeSmallCatalogue();
    open();
    editor->selectCode("01101");
    // A second handle locks 01101's record as another workstation would.
    tessarin::catalogue::dbObjVerw other;
    ASSERT_TRUE(other.Seek(QStringLiteral("01101")));
    ASSERT_TRUE(other.RLock(other.RecNo()));

    type(editor->nameEdit(), QStringLiteral("Geändert"));
    // Yes to the save question on moving. The save is refused by the lock, so the editor stays on
    // 01101 and the box says why.
    messages->queueAnswer(QMessageBox::Yes);
    editor->selectCode("01102");
    EXPECT_EQ(current(), QStringLiteral("01101"));
    ASSERT_EQ(boxesWith("Änderungen speichern").size(), 1);
    EXPECT_EQ(
        boxesWith("Änderungen speichern").first().text,
        QStringLiteral("Der Datensatz wird gerade an einem anderen Arbeitsplatz bearbeitet, Daten nicht "
                       "gespeichert!"));
    EXPECT_EQ(editor->nameEdit()->text(), QStringLiteral("Geändert"));

    // Neither "Übernehmen" overwrites the other's record.
    editor->PBSAVE();
    // Each refused save adds a box. Changed stays true, no DDE call goes out, and the other handle
    // still reads the old name.
    EXPECT_EQ(boxesWith("Änderungen speichern").size(), 2);
    EXPECT_TRUE(editor->Changed());
    EXPECT_TRUE(dde.calls.isEmpty());
    other.Refresh();
    EXPECT_EQ(other.FieldGetTrim("TYPUS").toString(), QStringLiteral("Reines Wohngebiet"));

    // Once the other lets go, the same edits are saved.
    other.Unlock();
    // The same unsaved edits go through once the lock is gone, and Changed clears.
    editor->PBSAVE();
    EXPECT_FALSE(editor->Changed());
    other.Refresh();
    EXPECT_EQ(other.FieldGetTrim("TYPUS").toString(), QStringLiteral("Geändert"));
    other.Close();
}

TEST_F(EditorTest, ADesignationDeletedOrHandedOutAgainElsewhereTakesNoEditAndTheBoxSaysSo) {
    const struct {
        const char* what;
        tessarin::testing::FieldTexts elsewhere; // none: deleted only
        const char* reason;
        const char* stored; // the name in the file afterwards
    } cases[] = {
        {"deleted",
         {},
         "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz gelöscht (DODIRID.DBF).",
         "Allgemeines Wohngebiet"},
        {"handed out again",
         {{"CODE_NR", "05010"}, {"TYPUS", "Neu vom anderen Platz"}},
         "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz gelöscht und neu vergeben "
         "(DODIRID.DBF, "
         "jetzt CODE_NR 05010).",
         "Neu vom anderen Platz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        remakeSmallCatalogue();
        messages->clear();
        open();
        editor->selectCode("01102");
        // The record number and file path are taken while on 01102, for the helpers that change
        // the file outside the editor.
        const long recno = editor->SERVER()->RecNo();
        const std::string table = editor->SERVER()->FileSpec().filePath().toStdString();
        // Both helpers return 0 on success. recycleElsewhere also gives the freed record number
        // the listed fields.
        ASSERT_EQ(c.elsewhere.empty() ? tessarin::testing::deleteElsewhere(table, recno, "DBFCDX")
                                      : tessarin::testing::recycleElsewhere(table, recno, c.elsewhere),
                  0);

        type(editor->nameEdit(), QStringLiteral("Gemischt Platz2 nach Löschen"));
        editor->PBSAVE();
        // The save finds the record deleted or reused and refuses. The box text is a fixed line,
        // CR LF, then the reason naming the file and, for reuse, the new code.
        ASSERT_EQ(boxesWith("Änderungen speichern").size(), 1);
        EXPECT_EQ(boxesWith("Änderungen speichern").first().text,
                  QStringLiteral("Die Daten wurden nicht gespeichert:\r\n") + QString::fromUtf8(c.reason));
        // The code and the typed name stay on screen and Changed stays true.
        EXPECT_EQ(editor->codeEdit()->text(), QStringLiteral("01102"));
        EXPECT_EQ(editor->nameEdit()->text(), QStringLiteral("Gemischt Platz2 nach Löschen"));
        EXPECT_TRUE(editor->Changed());
        EXPECT_TRUE(dde.calls.isEmpty());

        // A separate handle reads record recno from the file. It holds the name it had before the
        // delete, or the other workstation's new one, and never the editor's.
        tessarin::harrowin::MyServer file(editor->SERVER()->FileSpec().filePath(), true, true,
                                          QStringLiteral("DBFCDX"));
        ASSERT_TRUE(file.GoTo(recno));
        EXPECT_EQ(file.FieldGetTrim("TYPUS").toString(), QString::fromUtf8(c.stored));
        file.Close();
        editor->SERVER()->Refresh();
        editor.reset();
    }
}

// Another workstation deleted a designation the tree still shows: choosing
// it says so, and the editor goes on, with the tree built anew, at the first
// designation instead of an empty form.
TEST_F(EditorTest, ADesignationDeletedElsewhereIsLeftForOneThatExists) {
    makeSmallCatalogue();
    open();
    editor->selectCode("01102");
    type(editor->nameEdit(), QStringLiteral("Gemischt"));
    // Saved first, so the later move raises no save question and the deletion message is the only
    // box.
    editor->PBSAVE();
    ASSERT_FALSE(editor->Changed());
    {
        tessarin::catalogue::dbObjVerw otherWorkstation;
        ASSERT_TRUE(otherWorkstation.Seek(QStringLiteral("01102")));
        ASSERT_TRUE(otherWorkstation.FLock());
        ASSERT_TRUE(otherWorkstation.Delete());
        ASSERT_TRUE(otherWorkstation.Commit());
        otherWorkstation.Unlock();
        otherWorkstation.Close();
    }
    editor->selectCode("01101");
    // Selects the tree item of a record that no longer exists.
    editor->Tree()->setCurrentIndex(editor->TreeItems()->indexOf("01102"));
    QCoreApplication::processEvents();

    ASSERT_EQ(boxesWith("Objektverwaltung").size(), 1);
    EXPECT_EQ(
        boxesWith("Objektverwaltung").first().text,
        QStringLiteral("Die Festsetzung 01102 wurde inzwischen an einem anderen Arbeitsplatz gelöscht."));
    // The rebuilt tree no longer has 01102.
    EXPECT_FALSE(editor->TreeItems()->indexOf("01102").isValid());
    // The status bar says the tree is loaded, not that it is loading.
    EXPECT_TRUE(statusBar.messages().last().endsWith(QStringLiteral(" Objekte geladen!")))
        << statusBar.messages().last().toStdString();
    EXPECT_EQ(current(), QStringLiteral("01000"));
    EXPECT_EQ(selectedItem(), QStringLiteral("01000"));
    EXPECT_EQ(editor->nameEdit()->text(), QStringLiteral("Art der baulichen Nutzung"));
    // After the rebuild the current page is bound to the table again.
    EXPECT_EQ(editor->Pages()->currentPage()->Server(), editor->SERVER());
    // The tree takes clicks again.
    editor->Tree()->setCurrentIndex(editor->TreeItems()->indexOf("01101"));
    EXPECT_EQ(current(), QStringLiteral("01101"));
    EXPECT_EQ(editor->nameEdit()->text(), QStringLiteral("Reines Wohngebiet"));
    // Still one box: the later selection raised no new one.
    EXPECT_EQ(boxesWith("Objektverwaltung").size(), 1);
}

TEST_F(EditorTest, SavingTellsTheDdeServerAndRebuildsTheTreeForANewName) {
    makeSmallCatalogue();
    open();
    editor->selectCode("01101");
    // A field of a page only.
    EXPECT_TRUE(editor->SERVER()->FieldPut("RECHT", QStringLiteral("§ 9 BauGB")));
    editor->CHKPBSAVE();
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    editor->PBSAVE();
    // A save that changes no name sends NOTIFY 10 only, disables the save button and sets USERMOD.
    EXPECT_EQ(dde.calls, QStringList{"NOTIFY 10"});
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_TRUE(editor->SERVER()->FieldGet("USERMOD").toBool());

    // The name: the tree is built again and shows it, selected.
    dde.calls.clear();
    type(editor->nameEdit(), QStringLiteral("WR"));
    editor->PBSAVE();
    // A changed name adds UPDATESERVER and rebuilds the tree. Each item's text is the code, a
    // space and the name: "01101 WR".
    EXPECT_EQ(dde.calls, (QStringList{"NOTIFY 10", "UPDATESERVER"}));
    EXPECT_EQ(editor->TreeItems()->indexOf("01101").data().toString(), QStringLiteral("01101 WR"));
    EXPECT_EQ(selectedItem(), QStringLiteral("01101"));
    EXPECT_EQ(current(), QStringLiteral("01101"));
    EXPECT_EQ(editor->STATE()->NTOPO, 1);
    EXPECT_EQ(editor->Pages()->currentPage()->Server(), editor->SERVER());
}

// The catalogue holds Windows-1252: a designation holding a character it
// cannot store is refused with a box naming it when it is taken from the
// control; the control keeps it as typed, to be corrected, and saving
// writes nothing of it.
TEST_F(EditorTest, ADesignationTheCatalogueCannotStoreIsRefused) {
    makeSmallCatalogue();
    open();
    editor->selectCode("01101");
    // A snapshot of the files under the folder, compared after each refused save to show nothing
    // was written.
    const auto before = tessarin::testing::filesBelow(dir.path());
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        SCOPED_TRACE(c.text);
        messages->clear();
        type(editor->nameEdit(), QString::fromUtf8(c.text));
        editor->PBSAVE();
        ASSERT_FALSE(messages->boxes().isEmpty());
        EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Eingabe"));
        // refusalOf builds the expected text from the field's label and the case.
        EXPECT_EQ(messages->boxes().first().text, QString::fromStdString(tessarin::testing::refusalOf(
                                                      "Der Wert für das Feld „Festsetzung“", c)));
        EXPECT_EQ(editor->nameEdit()->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(tessarin::testing::filesBelow(dir.path()) == before) << "the catalogue was written";
    }
    messages->clear();
    // é, µ and € all exist in Windows-1252, so this name is stored as typed and raises no box.
    type(editor->nameEdit(), QStringLiteral("Café µ €"));
    editor->PBSAVE();
    EXPECT_TRUE(messages->boxes().isEmpty());
    tessarin::catalogue::dbObjVerw table;
    ASSERT_TRUE(table.Seek(QStringLiteral("01101")));
    EXPECT_EQ(table.FieldGetTrim("TYPUS").toString(), QStringLiteral("Café µ €"));
}

// The code asked for by "Neu...": five digits that no record has.
TEST_F(EditorTest, NewRecordCodes) {
    makeSmallCatalogue();
    struct Case {
        const char* entered;
        const char* warning; // "" when the record is created
    };
    const char* invalid = "Sie müssen eine gültige Schlüsselnummer eingeben";
    const char* taken = "Ein Objekt mit dieser Schlüsselnummer ist bereits vorhanden!";
    open();
    long records = editor->SERVER()->RECCOUNT();
    // Empty, four-digit and letter-holding codes fail the five-digit rule, and 01101 already
    // exists. " 03001 " is trimmed to 03001 and creates a record.
    for (const Case& c : {Case{"", invalid}, Case{"1234", invalid}, Case{"12a45", invalid},
                          Case{"01101", taken}, Case{" 03001 ", ""}}) {
        SCOPED_TRACE(c.entered);
        messages->clear();
        answerNextDialog<tessarin::fennick::wdlgEingabe>([&c](tessarin::fennick::wdlgEingabe& dialog) {
            dialog.Entry()->setText(QString::fromLatin1(c.entered));
            dialog.PBOK();
        });
        editor->PBNEU();
        const auto boxes = boxesWith("Neues Kardune Tessarin - Objekt");
        if (*c.warning) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes.first().text, QString::fromUtf8(c.warning));
            // A refused code adds no record.
            EXPECT_EQ(editor->SERVER()->RECCOUNT(), records);
        } else {
            EXPECT_TRUE(boxes.isEmpty());
            // records is incremented so later cases compare against the new count.
            EXPECT_EQ(editor->SERVER()->RECCOUNT(), ++records);
            EXPECT_EQ(current(), QStringLiteral("03001"));
            // The defaults of a new record: L_S_NAM is "bs-" and USERMOD is false.
            EXPECT_EQ(editor->SERVER()->FieldGetTrim("L_S_NAM").toString(), QStringLiteral("bs-"));
            EXPECT_FALSE(editor->SERVER()->FieldGet("USERMOD").toBool());
        }
        // The topology page is on top afterwards.
        EXPECT_EQ(editor->Pages()->currentNumber(), 1);
        EXPECT_EQ(editor->Pages()->ATABS().first()->Server(), editor->SERVER());
    }
    // An existing code leaves the editor on that record.
    messages->clear();
    answerNextDialog<tessarin::fennick::wdlgEingabe>([](tessarin::fennick::wdlgEingabe& dialog) {
        dialog.Entry()->setText(QStringLiteral("01102"));
        dialog.PBOK();
    });
    editor->PBNEU();
    EXPECT_EQ(current(), QStringLiteral("01102"));
    // The new record shows in the tree after the next save.
    EXPECT_FALSE(editor->TreeItems()->indexOf("03001").isValid());
}

TEST_F(EditorTest, ACopyTakesEverythingButTheCodeAndADeletedRecordIsReused) {
    makeSmallCatalogue();
    open();
    editor->selectCode("01101");
    // USERMOD is set and saved on the source, so the copy can be seen to carry it along.
    EXPECT_TRUE(editor->SERVER()->FieldPut("USERMOD", true));
    EXPECT_TRUE(editor->SERVER()->SaveRecord());
    answerNextDialog<tessarin::fennick::wdlgEingabe>([](tessarin::fennick::wdlgEingabe& dialog) {
        dialog.Entry()->setText(QStringLiteral("01103"));
        dialog.PBOK();
    });
    // The copy asks for the new code and takes the other fields, so the name, MODE and USERMOD all
    // come across.
    editor->PBCOPY();
    EXPECT_EQ(current(), QStringLiteral("01103"));
    EXPECT_EQ(editor->SERVER()->FieldGetTrim("TYPUS").toString(), QStringLiteral("Reines Wohngebiet"));
    EXPECT_EQ(editor->SERVER()->FieldGetTrim("MODE").toString(), QStringLiteral("HA_RS"));
    EXPECT_TRUE(editor->SERVER()->FieldGet("USERMOD").toBool());
    // Kept to show that the next new record lands in the same slot.
    const long copied = editor->SERVER()->RecNo();

    // Deleting it blanks the record; the next new record takes it back.
    messages->queueAnswer(QMessageBox::Yes);
    editor->PBLOESCHEN();
    // A delete sends only UPDATESERVER and takes the item out of the tree.
    EXPECT_EQ(dde.calls, QStringList{"UPDATESERVER"});
    EXPECT_FALSE(editor->TreeItems()->indexOf("01103").isValid());
    const long records = editor->SERVER()->RECCOUNT();
    answerNextDialog<tessarin::fennick::wdlgEingabe>([](tessarin::fennick::wdlgEingabe& dialog) {
        dialog.Entry()->setText(QStringLiteral("05000"));
        dialog.PBOK();
    });
    editor->PBNEU();
    // The count is unchanged and the record number is the same, so the blanked record was reused
    // rather than appended.
    EXPECT_EQ(editor->SERVER()->RECCOUNT(), records);
    EXPECT_EQ(editor->SERVER()->RecNo(), copied);
    // Made without a copy: the defaults.
    EXPECT_EQ(editor->SERVER()->FieldGetTrim("TYPUS").toString(), QString());
    // The new record has an empty name and HPSCALE 1.0, not the copied values.
    EXPECT_EQ(editor->SERVER()->FieldGetTrim("HPSCALE").toString(), QStringLiteral("1.0"));
}

// A delete needs the whole table: refused while another workstation saves a
// designation (holds its record) or holds the table, the box names which,
// and the designation stays.
TEST_F(EditorTest, ADeleteRefusedByAnotherWorkstationNamesWhatItHolds) {
    const struct {
        const char* what;
        bool table; // else the record of 01102
        const char* text;
    } cases[] = {
        {"record", false,
         "Ein Objekt wird gerade an einem anderen Arbeitsplatz bearbeitet, das Objekt wurde nicht gelöscht!"},
        {"table", true, "Die Tabelle ist gesperrt, das Objekt wurde nicht gelöscht!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        remakeSmallCatalogue();
        open();
        editor->selectCode("01101");
        tessarin::catalogue::dbObjVerw other;
        ASSERT_TRUE(other.Seek(QStringLiteral("01102")));
        // Either the whole table or only 01102's record is held. Either one stops the delete of
        // 01101.
        ASSERT_TRUE(c.table ? other.FLock() : other.RLock(other.RecNo()));
        messages->queueAnswer(QMessageBox::Yes);
        editor->PBLOESCHEN();
        const auto refusals = boxesWith("Kardune Tessarin Objekt löschen");
        // Two boxes with the delete caption: the question answered Yes, then the refusal.
        ASSERT_EQ(refusals.size(), 2);
        EXPECT_EQ(refusals.last().text, QString::fromUtf8(c.text));
        EXPECT_TRUE(editor->TreeItems()->indexOf(QStringLiteral("01101")).isValid());
        // Through the other handle, 01101 is still in the file under its old name.
        ASSERT_TRUE(other.Seek(QStringLiteral("01101")));
        EXPECT_EQ(other.FieldGetTrim("TYPUS").toString(), QStringLiteral("Reines Wohngebiet"));
        other.Unlock();
        other.Close();
        editor.reset();
        messages->clear();
    }
}

// Deleting a designation nobody edited asks to save nothing, neither then
// nor when the next one is left, and marks no designation as changed by the
// user: on every page, and for a designation between others as for the last
// of its chapter and the last of all.
TEST_F(EditorTest, ADeleteWithoutEditsAsksToSaveNothingAndMarksNothingChanged) {
    for (const int page : {0, 4, 9}) {
        for (const char* code : {"01101", "01102", "02001"}) {
            SCOPED_TRACE(
                QStringLiteral("page %1, %2").arg(page).arg(QString::fromLatin1(code)).toStdString());
            remakeSmallCatalogue();
            open();
            editor->tabControl()->setCurrentIndex(page);
            editor->selectCode(QString::fromLatin1(code));
            // The editor's timer looks at the record while the question is up.
            messages->whileShown(QStringLiteral("Kardune Tessarin Objekt löschen"),
                                 [this] { editor->CHKPBSAVE(); });
            messages->queueAnswer(QMessageBox::Yes);
            editor->PBLOESCHEN();
            ASSERT_FALSE(editor->TreeItems()->indexOf(QString::fromLatin1(code)).isValid());
            editor->CHKPBSAVE();
            EXPECT_FALSE(editor->Changed());
            EXPECT_FALSE(editor->saveButton()->isEnabled());
            // Visits the remaining designations and steps on once, so a leftover save question
            // would show up as an Objektverwaltung box.
            for (const char* next : {"01102", "02001", "01101"})
                editor->selectCode(QString::fromLatin1(next));
            editor->PBVOR();
            EXPECT_EQ(boxesWith("Objektverwaltung").size(), 0);
            editor.reset();
            // With the editor gone, no record in the file may have USERMOD set.
            tessarin::catalogue::dbObjVerw table;
            for (table.GoTop(); !table.Eof(); table.Skip())
                EXPECT_FALSE(table.FieldGet("USERMOD").toBool())
                    << table.FieldGetTrim("CODE_NR").toString().toStdString();
            table.Close();
            messages->clear();
        }
    }
}

// At the size the main window opens it with, on an area designation.
TEST_F(EditorTest, AtItsOpeningSizeEveryPageShowsItsControlsWhole) {
    makeSmallCatalogue();
    open();
    // At least 1100 by 520, or larger if the layout asks for more.
    editor->resize(editor->sizeHint().expandedTo(QSize(1100, 520)));
    editor->show();
    editor->selectCode(QStringLiteral("01101"));
    for (int tab = 0; tab < editor->tabControl()->count(); ++tab) {
        editor->tabControl()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*editor)) << "tab " << tab;
        tessarin::testing::saveScreenshot(*editor, QStringLiteral("objektverwaltung_%1").arg(tab + 1));
    }
}

// Made as small as its layout allows, the editor still shows every field.
TEST_F(EditorTest, AtItsSmallestSizeEveryPageShowsItsControlsWhole) {
    makeSmallCatalogue();
    open();
    editor->show();
    editor->selectCode(QStringLiteral("01101"));
    for (int tab = 0; tab < editor->tabControl()->count(); ++tab) {
        editor->tabControl()->setCurrentIndex(tab);
        // minimumSizeHint is taken after the tab change, so each page is checked at its own
        // minimum.
        editor->resize(editor->minimumSizeHint());
        QCoreApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*editor)) << "tab " << tab;
        tessarin::testing::saveScreenshot(*editor, QStringLiteral("objektverwaltung_klein_%1").arg(tab + 1));
    }
}

TEST_F(EditorTest, NothingClosesTheEditorWhileItRebuildsItsTree) {
    makeSmallCatalogue();
    open();
    editor->show();
    // Queued as a zero-time timer, so the close can only fire from event processing inside
    // INITDATA. The editor must still be showing afterwards.
    QTimer::singleShot(0, editor.get(), [this] { editor->close(); });
    editor->INITDATA();
    EXPECT_FALSE(editor->isHidden());
    // Once the rebuild is done, a close succeeds.
    EXPECT_TRUE(editor->close());
}

} // namespace

} // namespace tessarin::editor
