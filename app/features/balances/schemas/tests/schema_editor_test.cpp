// The schema editor on the real tables: schemata made, chosen and deleted,
// the tree edited, refused names and numbers, rows another workstation
// holds locked (a second process), nothing added to a schema or under a
// group another workstation deleted or holds, rows left without their
// parent, the pack that waits until no one else has the table open.
#include "balances/schemas/wdta_fl_bil_def.h"
#include "fennick/item_tree_model.h"
#include "harrowin/db_auto_inc.h"
#include "harrowin/table_text.h"
#include "schema_fixture.h"
#include "support/other_workstation.h"
#include "support/table_letters.h"
#include "support/test_files.h"
#include "support/test_process.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <functional>

using tessarin::harrowin::dbGeneralDBServer;
using namespace tessarin::balance_schemas;
using namespace tessarin::balance_schemas::testing;
using tessarin::testing::TestProcess;

namespace {

class SchemaEditorTest : public SchemaTest {
protected:
    void SetUp() override {
        SchemaTest::SetUp();
        makeAreaCatalogue();
        WDTAFLBILDEF::setNameQuestion([this](QWidget*, const QString& prompt, const QString& typed) {
            prompts << prompt;
            offered << typed;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    void TearDown() override {
        editor.reset();
        WDTAFLBILDEF::setNameQuestion(nullptr);
        SchemaTest::TearDown();
    }

    WDTAFLBILDEF* open() {
        editor = std::make_unique<WDTAFLBILDEF>();
        return editor.get();
    }
    // Opens the editor as the active window, where the keys reach it.
    void openInFront() {
        open();
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    int newNumber() const { return int(counter->NewID(QStringLiteral("BIL_NR"))); }
    void type(const QString& text) {
        editor->schemaBox()->setEditText(text);
        editor->EDITCHANGE(editor->schemaBox());
    }
    void select(const QString& key) {
        const QModelIndex item = editor->itemOf(key);
        ASSERT_TRUE(item.isValid()) << key.toStdString();
        editor->tree()->setCurrentIndex(item);
    }
    QModelIndex areaItem(const QString& text) const {
        const QModelIndexList found =
            editor->treeModel()->match(editor->treeModel()->index(0, 0), Qt::DisplayRole, text, 1,
                                       Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }
    QModelIndex listEntry(const QString& text) const {
        const QModelIndexList found = editor->areaList()->model()->match(
            editor->areaList()->model()->index(0, 0), Qt::DisplayRole, text);
        return found.value(0);
    }
    // The editor's tree as indented texts, "*" before a bold item.
    QStringList treeLines() const {
        return tessarin::balance_schemas::testing::treeLines(editor->treeModel());
    }
    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& box : messages->boxes())
            texts << box.text;
        return texts;
    }
    // A schema "Plan" with a sum, groups whose names begin alike and codes.
    int makeGroupedSchema() {
        const int number = newNumber();
        addSchema(number, QStringLiteral("Plan"));
        recnos = addRows({sumRow(number, "Gesamt"), groupRow(number, "Wohn", "GESAMT"),
                          groupRow(number, "Wohnen", "GESAMT"), groupRow(number, "Rein", "WOHNEN"),
                          areaRow(number, "01100", "Reines Wohngebiet", "REIN"),
                          areaRow(number, "01200", "Allgemeines Wohngebiet", "WOHNEN"),
                          areaRow(number, "02200", "Mischgebiet", "WOHN")});
        return number;
    }

    std::unique_ptr<WDTAFLBILDEF> editor;
    QStringList answers;
    QStringList prompts;
    QStringList offered; // what each question's entry started with
    QList<long> recnos;
};

const QString sumPrompt = QStringLiteral("Bitte geben Sie die Bezeichnung für die Flächenbilanz-Summe ein");
const QString groupPrompt = QStringLiteral("Bitte geben Sie die Bezeichnung für die neue Gruppe ein");

} // namespace

TEST_F(SchemaEditorTest, ANewSchemaTakesTheNextNumberAndAsksForItsSum) {
    const int wohnen = newNumber();
    addSchema(wohnen, QStringLiteral("Wohnen"));
    addRows({sumRow(wohnen, "Gesamt")});
    open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Flächenbilanzen verwalten"));
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_FALSE(editor->newButton()->isEnabled());

    // "&Neu..." follows the whole typed name, in any case and without
    // trailing blanks; the tree keeps showing the current schema.
    const struct {
        const char* typed;
        bool free;
    } typings[] = {{"wohnen  ", false}, {"WOHNEN", false}, {"Wohnen alt", true}, {"Wohn", true}, {"", false}};
    for (const auto& typing : typings) {
        type(QString::fromUtf8(typing.typed));
        EXPECT_EQ(editor->newButton()->isEnabled(), typing.free) << typing.typed;
        EXPECT_EQ(editor->schemaNumber(), wohnen);
    }

    type(QStringLiteral("Gewerbe"));
    answers << QStringLiteral("Summe Gewerbe");
    editor->PBNEU();
    EXPECT_EQ(prompts, QStringList{sumPrompt});
    EXPECT_EQ(editor->schemaNumber(), wohnen + 1);
    EXPECT_EQ(editor->schemaBox()->currentText(), QStringLiteral("Gewerbe"));
    EXPECT_FALSE(editor->newButton()->isEnabled());
    EXPECT_EQ(treeLines(), QStringList{QStringLiteral("*Summe Gewerbe")});
    EXPECT_EQ(storedRows().last(), QStringLiteral("%1|1|0|Summe Gewerbe||ROOT").arg(wohnen + 1));
    EXPECT_EQ(editor->areaCodeTexts(), (QStringList{"01100 Reines Wohngebiet", "01200 Allgemeines Wohngebiet",
                                                    "02200 Mischgebiet", "03100 Gemeinbedarf"}));

    // No answer at the sum prompt: an empty tree, and choosing the schema
    // later asks nothing.
    type(QStringLiteral("Leer"));
    editor->PBNEU();
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_EQ(editor->treeModel()->rowCount(), 0);
    const int leer = editor->schemaBox()->findText(QStringLiteral("Leer"));
    editor->LISTBOXSELECT(editor->schemaBox()->findText(QStringLiteral("Wohnen")));
    EXPECT_EQ(treeLines(), QStringList{QStringLiteral("*Gesamt")});
    editor->LISTBOXSELECT(leer);
    EXPECT_EQ(editor->schemaNumber(), wohnen + 2);
    EXPECT_EQ(editor->treeModel()->rowCount(), 0);
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("FlBil.DBF"), QStringLiteral("DBFCDX")).size(), 3);
}

TEST_F(SchemaEditorTest, NamesAndNumbersTheTablesCannotHoldAreRefused) {
    open();
    // Longer than the name field: refused, not cut into a duplicate.
    type(QStringLiteral("Flächenbilanz Innenstadt Nord"));
    editor->PBNEU();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_TRUE(messages->boxes().at(0).text.contains(QStringLiteral("höchstens 20 Zeichen")));

    // The id counter has passed what three digits hold.
    newNumber();
    {
        dbGeneralDBServer counterTable(path(QStringLiteral("AUTOINC.DBF")));
        ASSERT_TRUE(counterTable.GoTop());
        ASSERT_TRUE(counterTable.RLock(counterTable.RecNo()));
        ASSERT_TRUE(counterTable.FieldPut("COUNTER", 999));
        ASSERT_TRUE(counterTable.Unlock());
    }
    type(QStringLiteral("Tausend"));
    editor->PBNEU();
    ASSERT_EQ(messages->boxes().size(), 2);
    EXPECT_TRUE(messages->boxes().at(1).text.contains(QStringLiteral("1000 ist größer als 999")));
    EXPECT_TRUE(rowsOf(QStringLiteral("FlBil.DBF"), QStringLiteral("DBFCDX")).isEmpty());
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_TRUE(storedRows().isEmpty());
}

// The schema tables hold Windows-1252: a schema or element name holding a
// character they cannot store is refused with a box naming it, before a
// number is drawn or a row is written.
TEST_F(SchemaEditorTest, NamesTheSchemaTablesCannotStoreAreRefused) {
    const int number = newNumber();
    addSchema(number, QStringLiteral("Plan"));
    addRows({sumRow(number, "Gesamt")});
    open();
    const auto before = tessarin::testing::filesBelow(path(QString()));
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const auto refusal = [&c](const char* subject) {
            return QString::fromStdString(tessarin::testing::refusalOf(subject, c));
        };
        messages->clear();
        type(text);
        editor->PBNEU();
        select(QStringLiteral("GESAMT"));
        answers << text;
        editor->NEUEGRUPPE();
        EXPECT_EQ(boxTexts(), (QStringList{refusal("Der Schemaname"), refusal("Die Bezeichnung")}));
        EXPECT_TRUE(tessarin::testing::filesBelow(path(QString())) == before) << "a table was written";
    }
    // Each refused name is offered again, to be corrected.
    QStringList offeredAgain;
    for (const auto& c : tessarin::testing::kUnstorableTexts)
        offeredAgain << QString() << QString::fromUtf8(c.text);
    EXPECT_EQ(prompts, QStringList(offeredAgain.size(), groupPrompt));
    EXPECT_EQ(offered, offeredAgain);

    messages->clear();
    select(QStringLiteral("GESAMT"));
    answers << QStringLiteral("Café µ");
    editor->NEUEGRUPPE();
    type(QStringLiteral("Straße €"));
    answers << QStringLiteral("Summe");
    editor->PBNEU();
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(storedRows().at(1), QStringLiteral("%1|2|0|Café µ||GESAMT").arg(number));
    EXPECT_EQ(editor->schemaBox()->currentText(), QStringLiteral("Straße €"));
}

TEST_F(SchemaEditorTest, TheTreeIsEditedRowByRow) {
    const int number = newNumber();
    addSchema(number, QStringLiteral("Plan"));
    addRows({sumRow(number, "Gesamt")});
    open();
    QAbstractItemModelTester tester(editor->treeModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The sum is selected at opening.
    EXPECT_EQ(editor->selectedElement().data().toString(), QStringLiteral("Gesamt"));
    EXPECT_TRUE(editor->newGroupAction()->isEnabled());

    answers << QStringLiteral("Wohnen");
    editor->NEUEGRUPPE();
    select(QStringLiteral("WOHNEN"));
    editor->LISTBOXCLICK(listEntry(QStringLiteral("01100 Reines Wohngebiet")));
    EXPECT_EQ(treeLines(), (QStringList{"*Gesamt", "  Wohnen", "    01100 Reines Wohngebiet"}));
    EXPECT_EQ(storedRows(),
              (QStringList{QStringLiteral("%1|1|0|Gesamt||ROOT").arg(number),
                           QStringLiteral("%1|2|0|Wohnen||GESAMT").arg(number),
                           QStringLiteral("%1|2|1|01100 Reines Wohngebiet|01100|WOHNEN").arg(number)}));
    EXPECT_EQ(rowsOf(QStringLiteral("FlBilDef.DBF"), QStringLiteral("DBFCDX")).last().at(5),
              QStringLiteral("GRUP"));
    EXPECT_FALSE(editor->areaCodeTexts().contains(QStringLiteral("01100 Reines Wohngebiet")));

    // Names the tree could not tell apart are refused.
    select(QStringLiteral("GESAMT"));
    for (const QString& name :
         {QStringLiteral("root"), QStringLiteral(" wohnen "), QString(151, QLatin1Char('x'))}) {
        answers << name;
        editor->NEUEGRUPPE();
    }
    EXPECT_EQ(messages->boxes().size(), 3);
    EXPECT_EQ(storedRows().size(), 3);

    // An area code has no members.
    messages->clear();
    editor->tree()->setCurrentIndex(areaItem(QStringLiteral("01100 Reines Wohngebiet")));
    EXPECT_FALSE(editor->newGroupAction()->isEnabled());
    editor->NEUEGRUPPE();
    editor->LISTBOXCLICK(listEntry(QStringLiteral("02200 Mischgebiet")));
    EXPECT_EQ(boxTexts(), (QStringList{"Eine Fläche kann keine Untergruppe besitzen!",
                                       "Sie müssen eine Gruppe markieren, um Flächen anzufügen!"}));
    EXPECT_EQ(storedRows().size(), 3);

    // A double click on a group changes nothing; on an area code it goes
    // back to the list, and appending it again writes the same code.
    editor->TREEVIEWMOUSEBUTTONDOUBLECLICK(editor->itemOf(QStringLiteral("WOHNEN")));
    EXPECT_EQ(storedRows().size(), 3);
    editor->TREEVIEWMOUSEBUTTONDOUBLECLICK(areaItem(QStringLiteral("01100 Reines Wohngebiet")));
    EXPECT_EQ(storedRows().size(), 2);
    EXPECT_TRUE(editor->areaCodeTexts().contains(QStringLiteral("01100 Reines Wohngebiet")));
    EXPECT_EQ(editor->selectedElement().data().toString(), QStringLiteral("Wohnen"));
    editor->LISTBOXCLICK(listEntry(QStringLiteral("01100 Reines Wohngebiet")));
    EXPECT_EQ(storedRows().last(), QStringLiteral("%1|2|1|01100 Reines Wohngebiet|01100|WOHNEN").arg(number));

    // Opened again: the same tree, the sum bold, the codes in it not offered.
    editor.reset();
    open();
    EXPECT_EQ(treeLines(), (QStringList{"*Gesamt", "  Wohnen", "    01100 Reines Wohngebiet"}));
    EXPECT_TRUE(editor->tree()->isExpanded(editor->itemOf(QStringLiteral("WOHNEN"))));
    EXPECT_EQ(editor->areaCodeTexts(),
              (QStringList{"01200 Allgemeines Wohngebiet", "02200 Mischgebiet", "03100 Gemeinbedarf"}));
}

// The keyboard adds an area of the list to the chosen group as a double
// click does: Enter, Space, and the "<" button; then it is on the next area.
TEST_F(SchemaEditorTest, TheKeysAddTheChosenAreaToTheGroup) {
    const int number = newNumber();
    addSchema(number, QStringLiteral("Plan"));
    addRows({sumRow(number, "Gesamt"), groupRow(number, "Wohnen", "GESAMT")});
    ASSERT_NO_FATAL_FAILURE(openInFront());
    QPushButton* add = editor->findChild<QPushButton*>(QStringLiteral("PBAPPEND"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisibleTo(editor.get()));
    const struct {
        const char* area;
        std::function<void()> press;
    } ways[] = {
        {"01100 Reines Wohngebiet",
         [this] {
             QTest::keyClick(editor->areaList(), Qt::Key_Return);
         }},
        {"01200 Allgemeines Wohngebiet",
         [this] {
             QTest::keyClick(editor->areaList(), Qt::Key_Space);
         }},
        {"02200 Mischgebiet",
         [add] {
             QTest::keyClick(add, Qt::Key_Space);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.area);
        select(QStringLiteral("WOHNEN"));
        editor->areaList()->setFocus();
        editor->areaList()->setCurrentIndex(listEntry(QString::fromUtf8(way.area)));
        way.press();
        EXPECT_TRUE(areaItem(QString::fromUtf8(way.area)).isValid());
        EXPECT_FALSE(editor->areaCodeTexts().contains(QString::fromUtf8(way.area)));
    }
    // The keys go on with the area after the one added.
    EXPECT_EQ(editor->areaList()->currentIndex().data().toString(), QStringLiteral("03100 Gemeinbedarf"));
    QTest::keyClick(editor->areaList(), Qt::Key_Return);
    EXPECT_TRUE(areaItem(QStringLiteral("03100 Gemeinbedarf")).isValid());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
}

// The button that has the keys answers Enter as it answers Space: "Ok"
// closes the editor.
TEST_F(SchemaEditorTest, EnterOnTheFocusedOkClosesTheEditor) {
    const int number = newNumber();
    addSchema(number, QStringLiteral("Plan"));
    addRows({sumRow(number, "Gesamt")});
    ASSERT_NO_FATAL_FAILURE(openInFront());
    QPushButton* ok = editor->findChild<QPushButton*>(QStringLiteral("PBABBRUCH"));
    ASSERT_NE(ok, nullptr);
    ok->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([ok] { return ok->hasFocus(); }));
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(SchemaEditorTest, RemovingAGroupRemovesItsSubtreeAndPacksTheTable) {
    const int number = makeGroupedSchema();
    const int other = newNumber();
    addSchema(other, QStringLiteral("Zweites"));
    addRows({sumRow(other, "Summe"), groupRow(other, "Wohnen", "SUMME")});
    open();
    ASSERT_EQ(editor->schemaNumber(), number);
    select(QStringLiteral("WOHNEN"));
    editor->DELETEELEM();
    EXPECT_TRUE(messages->boxes().isEmpty());
    // "Wohn" only begins like the removed group and stays, as does the
    // other schema's group of the same name.
    EXPECT_EQ(storedRows(), (QStringList{QStringLiteral("%1|1|0|Gesamt||ROOT").arg(number),
                                         QStringLiteral("%1|2|0|Wohn||GESAMT").arg(number),
                                         QStringLiteral("%1|2|1|02200 Mischgebiet|02200|WOHN").arg(number),
                                         QStringLiteral("%1|1|0|Summe||ROOT").arg(other),
                                         QStringLiteral("%1|2|0|Wohnen||SUMME").arg(other)}));
    EXPECT_EQ(rowRecords(), 5); // packed
    EXPECT_EQ(treeLines(), (QStringList{"*Gesamt", "  Wohn", "    02200 Mischgebiet"}));
    EXPECT_TRUE(editor->tree()->isExpanded(editor->itemOf(QStringLiteral("WOHN"))));
    EXPECT_EQ(editor->selectedElement().data().toString(), QStringLiteral("Gesamt"));
    EXPECT_EQ(editor->areaCodeTexts(),
              (QStringList{"01100 Reines Wohngebiet", "01200 Allgemeines Wohngebiet", "03100 Gemeinbedarf"}));

    // Removing the sum removes the schema's every row and asks for a new sum.
    select(QStringLiteral("GESAMT"));
    editor->DELETEELEM();
    EXPECT_EQ(prompts, QStringList{sumPrompt});
    EXPECT_EQ(editor->treeModel()->rowCount(), 0);
    EXPECT_EQ(storedRows().size(), 2);
    EXPECT_EQ(editor->areaCodeTexts().size(), 4);
}

TEST_F(SchemaEditorTest, RowsLockedElsewhereStayWithTheirParentsAndNothingIsPacked) {
    makeGroupedSchema();
    // Another workstation holds the area "01100" (below "Rein").
    TestProcess holder(QStringLiteral("schema_table_holder"),
                       {path(QStringLiteral("FlBilDef.DBF")), QString::number(recnos.at(4))});
    ASSERT_TRUE(holder.waitForLine(QStringLiteral("ready")));
    open();
    select(QStringLiteral("WOHNEN"));
    editor->DELETEELEM();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_TRUE(messages->boxes().at(0).text.contains(QStringLiteral("an einem anderen Arbeitsplatz")));
    // The locked row keeps its parents; only "01200" went, and its code is
    // offered again. The table is open elsewhere: not packed, the deleted
    // row stays hidden in the file.
    EXPECT_EQ(treeLines(), (QStringList{"*Gesamt", "  Wohn", "    02200 Mischgebiet", "  Wohnen", "    Rein",
                                        "      01100 Reines Wohngebiet"}));
    EXPECT_EQ(storedRows().size(), 6);
    EXPECT_EQ(rowRecords(), 7);
    EXPECT_EQ(editor->areaCodeTexts(), (QStringList{"01200 Allgemeines Wohngebiet", "03100 Gemeinbedarf"}));

    // The locked area itself cannot be removed: it stays in the tree, and
    // its code is not offered (it could be appended twice otherwise).
    messages->clear();
    editor->TREEVIEWMOUSEBUTTONDOUBLECLICK(areaItem(QStringLiteral("01100 Reines Wohngebiet")));
    editor->tree()->setCurrentIndex(areaItem(QStringLiteral("01100 Reines Wohngebiet")));
    editor->DELETEELEM();
    EXPECT_EQ(messages->boxes().size(), 2);
    EXPECT_TRUE(areaItem(QStringLiteral("01100 Reines Wohngebiet")).isValid());
    EXPECT_FALSE(editor->areaCodeTexts().contains(QStringLiteral("01100 Reines Wohngebiet")));
    EXPECT_EQ(storedRows().size(), 6);

    // Once the other workstation lets go, the pack of the next removal runs.
    holder.kill();
    messages->clear();
    select(QStringLiteral("WOHN"));
    editor->DELETEELEM();
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(storedRows().size(), 4);
    EXPECT_EQ(rowRecords(), 4);
}

TEST_F(SchemaEditorTest, DeletingASchema) {
    const int plan = makeGroupedSchema();
    const int alle = newNumber();
    addSchema(alle, QStringLiteral("Alle"));
    addRows({sumRow(alle, "Summe")});
    open();
    editor->LISTBOXSELECT(editor->schemaBox()->findText(QStringLiteral("Plan")));
    ASSERT_EQ(editor->schemaNumber(), plan);

    // "No" still brings the editor to the first schema by name.
    messages->queueAnswer(QMessageBox::No);
    editor->PBLOESCHEN();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, QStringLiteral("Flächenbilanzschema löschen"));
    EXPECT_EQ(messages->boxes().at(0).text,
              QStringLiteral("Wollen Sie das Flächenbilanzschema \r\nPlan\r\nwirklich löschen?"));
    EXPECT_EQ(messages->boxes().at(0).defaultButton, QMessageBox::No);
    EXPECT_EQ(editor->schemaNumber(), alle);
    EXPECT_EQ(storedRows().size(), 8);

    // A row held at another workstation keeps the schema.
    editor->LISTBOXSELECT(editor->schemaBox()->findText(QStringLiteral("Plan")));
    {
        TestProcess holder(QStringLiteral("schema_table_holder"),
                           {path(QStringLiteral("FlBilDef.DBF")), QString::number(recnos.at(6))});
        ASSERT_TRUE(holder.waitForLine(QStringLiteral("ready")));
        messages->queueAnswer(QMessageBox::Yes);
        editor->PBLOESCHEN();
    }
    ASSERT_EQ(messages->boxes().size(), 3);
    EXPECT_TRUE(messages->boxes().at(2).text.contains(QStringLiteral("an einem anderen Arbeitsplatz")));
    EXPECT_EQ(editor->schemaBox()->count(), 2);
    EXPECT_EQ(storedRows(), (QStringList{QStringLiteral("%1|1|0|Gesamt||ROOT").arg(plan),
                                         QStringLiteral("%1|2|0|Wohn||GESAMT").arg(plan),
                                         QStringLiteral("%1|2|1|02200 Mischgebiet|02200|WOHN").arg(plan),
                                         QStringLiteral("%1|1|0|Summe||ROOT").arg(alle)}));

    for (const QString& name : {QStringLiteral("Plan"), QStringLiteral("Alle")}) {
        editor->LISTBOXSELECT(editor->schemaBox()->findText(name));
        messages->queueAnswer(QMessageBox::Yes);
        editor->PBLOESCHEN();
    }
    EXPECT_EQ(messages->boxes().size(), 5);
    EXPECT_EQ(editor->schemaBox()->count(), 0);
    EXPECT_EQ(editor->treeModel()->rowCount(), 0);
    EXPECT_EQ(editor->areaCodeTexts().size(), 4);
    EXPECT_TRUE(storedRows().isEmpty());
    EXPECT_TRUE(rowsOf(QStringLiteral("FlBil.DBF"), QStringLiteral("DBFCDX")).isEmpty());
}

// Another workstation deleted the schema on screen, or holds it while it
// deletes it: neither an area added with "<" nor a new group is written
// under its number; the box says why, the tree and the list stay.
TEST_F(SchemaEditorTest, NothingIsAddedToASchemaAnotherWorkstationDeletedOrHolds) {
    const int number = makeGroupedSchema();
    open();
    ASSERT_EQ(editor->schemaNumber(), number);
    const QStringList rowsBefore = storedRows();
    const QStringList treeBefore = treeLines();
    const auto addBoth = [this] {
        select(QStringLiteral("WOHNEN"));
        editor->LISTBOXCLICK(listEntry(QStringLiteral("03100 Gemeinbedarf")));
        answers << QStringLiteral("Neu");
        editor->NEUEGRUPPE();
    };
    const auto expectNothingAdded = [&](const QString& reason) {
        EXPECT_EQ(boxTexts(),
                  (QStringList{"Das Element 03100 Gemeinbedarf kann nicht gespeichert werden.\r\n" + reason,
                               "Das Element Neu kann nicht gespeichert werden.\r\n" + reason}));
        EXPECT_EQ(storedRows(), rowsBefore);
        EXPECT_EQ(rowRecords(), rowsBefore.size());
        EXPECT_EQ(treeLines(), treeBefore);
        EXPECT_TRUE(editor->areaCodeTexts().contains(QStringLiteral("03100 Gemeinbedarf")));
    };
    {
        SCOPED_TRACE("held");
        TestProcess holder(QStringLiteral("schema_table_holder"),
                           {path(QStringLiteral("FlBil.DBF")), QStringLiteral("1")});
        ASSERT_TRUE(holder.waitForLine(QStringLiteral("ready")));
        addBoth();
        expectNothingAdded(
            QStringLiteral("Das Flächenbilanzschema wird gerade an einem anderen Arbeitsplatz bearbeitet."));
    }
    {
        SCOPED_TRACE("deleted");
        messages->clear();
        ASSERT_EQ(
            tessarin::testing::deleteElsewhere(path(QStringLiteral("FlBil.DBF")).toStdString(), 1, "DBFCDX"),
            0);
        addBoth();
        expectNothingAdded(QStringLiteral(
            "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz gelöscht (FlBil.DBF)."));
    }
}

// A name longer than the name field is refused with its length and the
// limit, counted as the tables hold it (composed), and the prompt comes back
// holding it, to be shortened; nothing is written before a name fits, and
// giving up leaves the schema without a sum, as an unanswered prompt does.
TEST_F(SchemaEditorTest, AnOverlongNameIsRefusedWithItsLengthAndOfferedAgain) {
    const QString overlong = QStringLiteral("Summe ") + QString(164, QLatin1Char('x'));
    const QString fitting = overlong.left(150);
    // 150 letters once composed, though each "ä" arrives as "a" and a
    // combining diaeresis.
    QString decomposed = QString(140, QLatin1Char('x'));
    for (int i = 0; i < 10; ++i)
        decomposed += QStringLiteral("a\u0308");
    const QString refusal =
        QStringLiteral("Die Bezeichnung ist 170 Zeichen lang; das Feld fasst höchstens 150 Zeichen.");
    const struct {
        const char* schema;
        QStringList answers;
        QStringList offered;
        QStringList boxes;
        QStringList tree;
    } cases[] = {
        {"Gewerbe", {overlong, fitting}, {QString(), overlong}, {refusal}, {QLatin1Char('*') + fitting}},
        {"Leer", {overlong, QString()}, {QString(), overlong}, {refusal}, {}},
        {"Zerlegt",
         {decomposed},
         {QString()},
         {},
         {QLatin1Char('*') + tessarin::harrowin::composedText(decomposed)}},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schema);
        messages->clear();
        offered.clear();
        answers = c.answers;
        const QStringList rowsBefore = storedRows();
        type(QString::fromUtf8(c.schema));
        editor->PBNEU();
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(treeLines(), c.tree);
        EXPECT_EQ(editor->schemaBox()->currentText(), QString::fromUtf8(c.schema));
        EXPECT_FALSE(editor->newButton()->isEnabled());
        const QStringList added = storedRows().mid(rowsBefore.size());
        if (c.tree.isEmpty())
            EXPECT_TRUE(added.isEmpty()) << added.join(u'|').toStdString();
        else
            EXPECT_EQ(added, QStringList{QStringLiteral("%1|1|0|%2||ROOT")
                                             .arg(editor->schemaNumber())
                                             .arg(c.tree.first().mid(1))});
    }

    // The group prompt does the same.
    messages->clear();
    offered.clear();
    select(QString(140, QLatin1Char('X')) + QString(10, QChar(0xC4)));
    answers = QStringList{QString(151, QLatin1Char('g')), QStringLiteral("Wohnen")};
    editor->NEUEGRUPPE();
    EXPECT_EQ(offered, (QStringList{QString(), QString(151, QLatin1Char('g'))}));
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral(
                  "Die Bezeichnung ist 151 Zeichen lang; das Feld fasst höchstens 150 Zeichen.")});
    EXPECT_EQ(treeLines().last(), QStringLiteral("  Wohnen"));
}

// Another workstation deleted the group (or the sum) that an area or a new
// group is added under, or holds its row while it deletes it: nothing is
// written under it, the box says why, the tree and the list stay.
TEST_F(SchemaEditorTest, NothingIsAddedUnderAParentAnotherWorkstationDeletedOrHolds) {
    makeGroupedSchema();
    open();
    const struct {
        const char* key;
        int row; // of recnos
        const char* title;
    } parents[] = {{"WOHNEN", 2, "Die Gruppe Wohnen"}, {"GESAMT", 0, "Die Flächenbilanz-Summe Gesamt"}};
    for (const auto& parent : parents) {
        SCOPED_TRACE(parent.key);
        const QString title = QString::fromUtf8(parent.title);
        const auto addNothing = [&](const QString& reason) {
            messages->clear();
            const QStringList rowsBefore = storedRows();
            const long recordsBefore = rowRecords();
            const QStringList treeBefore = treeLines();
            select(QString::fromUtf8(parent.key));
            editor->LISTBOXCLICK(listEntry(QStringLiteral("03100 Gemeinbedarf")));
            answers << QStringLiteral("Neu");
            editor->NEUEGRUPPE();
            EXPECT_EQ(
                boxTexts(),
                (QStringList{"Das Element 03100 Gemeinbedarf kann nicht gespeichert werden.\r\n" + reason,
                             "Das Element Neu kann nicht gespeichert werden.\r\n" + reason}));
            EXPECT_EQ(storedRows(), rowsBefore);
            EXPECT_EQ(rowRecords(), recordsBefore);
            EXPECT_EQ(treeLines(), treeBefore);
            EXPECT_TRUE(editor->areaCodeTexts().contains(QStringLiteral("03100 Gemeinbedarf")));
        };
        {
            SCOPED_TRACE("held");
            TestProcess holder(
                QStringLiteral("schema_table_holder"),
                {path(QStringLiteral("FlBilDef.DBF")), QString::number(recnos.at(parent.row))});
            ASSERT_TRUE(holder.waitForLine(QStringLiteral("ready")));
            addNothing(title + QStringLiteral(" wird gerade an einem anderen Arbeitsplatz bearbeitet."));
        }
        {
            SCOPED_TRACE("deleted");
            ASSERT_EQ(tessarin::testing::deleteElsewhere(path(QStringLiteral("FlBilDef.DBF")).toStdString(),
                                                         std::uint32_t(recnos.at(parent.row)), "DBFCDX"),
                      0);
            addNothing(title + QStringLiteral(" wurde inzwischen an einem anderen Arbeitsplatz gelöscht."));
        }
    }
}

// Rows whose parent is gone (written under a group deleted elsewhere) have
// no place in the tree: they are removed from the schema with a box naming
// them, and their areas are offered again, to be added where they belong.
// A row another workstation holds stays until it lets go, and its area is
// offered all the same.
TEST_F(SchemaEditorTest, RowsWhoseParentIsGoneDoNotHideTheirAreas) {
    const int number = newNumber();
    addSchema(number, QStringLiteral("Plan"));
    recnos = addRows({sumRow(number, "Gesamt"), groupRow(number, "Wohnen", "GESAMT"),
                      groupRow(number, "Alt", "WEG"), areaRow(number, "01100", "Reines Wohngebiet", "ALT"),
                      areaRow(number, "01200", "Allgemeines Wohngebiet", "WOHNEN"),
                      areaRow(number, "02200", "Mischgebiet", "FORT")});
    const QString removed =
        QStringLiteral("Diese Elemente gehörten zu keiner bestehenden Gruppe mehr und "
                       "wurden aus dem Schema entfernt; ihre Flächen stehen wieder in der "
                       "Liste „Flächen“:\r\n");
    {
        TestProcess holder(QStringLiteral("schema_table_holder"),
                           {path(QStringLiteral("FlBilDef.DBF")), QString::number(recnos.at(5))});
        ASSERT_TRUE(holder.waitForLine(QStringLiteral("ready")));
        open();
        EXPECT_EQ(treeLines(), (QStringList{"*Gesamt", "  Wohnen", "    01200 Allgemeines Wohngebiet"}));
        EXPECT_EQ(editor->areaCodeTexts(),
                  (QStringList{"01100 Reines Wohngebiet", "02200 Mischgebiet", "03100 Gemeinbedarf"}));
        EXPECT_EQ(boxTexts(), QStringList{removed + QStringLiteral("Alt\r\n01100 Reines Wohngebiet")});
        EXPECT_EQ(storedRows(),
                  (QStringList{QStringLiteral("%1|1|0|Gesamt||ROOT").arg(number),
                               QStringLiteral("%1|2|0|Wohnen||GESAMT").arg(number),
                               QStringLiteral("%1|2|1|01200 Allgemeines Wohngebiet|01200|WOHNEN").arg(number),
                               QStringLiteral("%1|2|1|02200 Mischgebiet|02200|FORT").arg(number)}));

        // Added again, the area is in the schema once, where the tree shows it.
        select(QStringLiteral("WOHNEN"));
        editor->LISTBOXCLICK(listEntry(QStringLiteral("01100 Reines Wohngebiet")));
        EXPECT_EQ(storedRows().last(),
                  QStringLiteral("%1|2|1|01100 Reines Wohngebiet|01100|WOHNEN").arg(number));
        editor.reset();
    }
    messages->clear();
    open();
    EXPECT_EQ(treeLines(), (QStringList{"*Gesamt", "  Wohnen", "    01200 Allgemeines Wohngebiet",
                                        "    01100 Reines Wohngebiet"}));
    EXPECT_EQ(boxTexts(), QStringList{removed + QStringLiteral("02200 Mischgebiet")});
    EXPECT_EQ(editor->areaCodeTexts(), (QStringList{"02200 Mischgebiet", "03100 Gemeinbedarf"}));
    EXPECT_EQ(storedRows().size(), 4);

    // Chosen in the box, a schema is looked at the same way.
    messages->clear();
    addRows({areaRow(number, "03100", "Gemeinbedarf", "WEG")});
    editor->LISTBOXSELECT(editor->schemaBox()->findText(QStringLiteral("Plan")));
    EXPECT_EQ(boxTexts(), QStringList{removed + QStringLiteral("03100 Gemeinbedarf")});
    EXPECT_EQ(editor->areaCodeTexts(), (QStringList{"02200 Mischgebiet", "03100 Gemeinbedarf"}));
    EXPECT_EQ(storedRows().size(), 4);
}

// A schema chosen in the box after opening is the one whose record is looked
// at before an addition, not the one shown at opening.
TEST_F(SchemaEditorTest, TheSchemaChosenInTheBoxIsTheOneLookedAtBeforeAnAddition) {
    // Records 1, 2 and 3 of "FlBil.DBF"; the first is shown at opening.
    const QStringList names{"Alle", "Plan", "Zweit"};
    QList<int> numbers;
    for (const QString& name : names) {
        numbers << newNumber();
        addSchema(numbers.last(), name);
        addRows({sumRow(numbers.last(), "Gesamt")});
    }
    open();
    ASSERT_EQ(editor->schemaNumber(), numbers.at(0));
    const auto deleteSchemaElsewhere = [this](std::uint32_t recno) {
        return tessarin::testing::deleteElsewhere(path(QStringLiteral("FlBil.DBF")).toStdString(), recno,
                                                  "DBFCDX");
    };
    const auto choose = [this](const QString& schema) {
        editor->LISTBOXSELECT(editor->schemaBox()->findText(schema));
        select(QStringLiteral("GESAMT"));
    };

    // The chosen schema goes elsewhere while the one shown at opening stands.
    choose(QStringLiteral("Plan"));
    ASSERT_EQ(deleteSchemaElsewhere(2), 0);
    const QStringList rowsBefore = storedRows();
    editor->LISTBOXCLICK(listEntry(QStringLiteral("01100 Reines Wohngebiet")));
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral(
                  "Das Element 01100 Reines Wohngebiet kann nicht gespeichert werden.\r\n"
                  "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz gelöscht (FlBil.DBF).")});
    EXPECT_EQ(storedRows(), rowsBefore);

    // The schema shown at opening goes elsewhere; the chosen one stands.
    messages->clear();
    choose(QStringLiteral("Zweit"));
    ASSERT_EQ(deleteSchemaElsewhere(1), 0);
    editor->LISTBOXCLICK(listEntry(QStringLiteral("01200 Allgemeines Wohngebiet")));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    EXPECT_EQ(storedRows().last(),
              QStringLiteral("%1|2|1|01200 Allgemeines Wohngebiet|01200|GESAMT").arg(numbers.at(2)));
}
