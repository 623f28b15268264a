// The schema editor and the schema view at the sizes of their pictures, as
// a person sees them: the schema chosen, its tree with every item whole in
// the view, the areas left to add, the sums and the info line, no control
// cut. With TESSARIN_SCREENSHOTS naming a folder (scripts/screenshots),
// each is saved there as a picture.
#include "balances/schemas/wdta_fl_bil_def.h"
#include "balances/schemas/wdta_fl_bil_schema.h"
#include "balances/wdta_fl_bil.h"
#include "fennick/item_tree_model.h"
#include "schema_fixture.h"
#include "testing/widget_assertions.h"

#include <QTreeView>

using namespace tessarin::balance_schemas::testing;
using tessarin::balance_schemas::WDTAFLBILDEF;
using tessarin::balances::WDTAFLBIL;

namespace {

// The items that the tree does not show whole at its size: hidden in a
// folded branch, outside the visible part, or with a text reaching past it.
QStringList itemsNotSeenWhole(const QTreeView& tree, const QModelIndex& parent = {}) {
    QStringList cut;
    const QRect visible = tree.viewport()->rect();
    for (int row = 0; row < tree.model()->rowCount(parent); ++row) {
        const QModelIndex item = tree.model()->index(row, 0, parent);
        QRect shown = tree.visualRect(item);
        shown.setWidth(tree.sizeHintForIndex(item).width());
        if (shown.isEmpty() || !visible.contains(shown))
            cut << item.data().toString();
        cut << itemsNotSeenWhole(tree, item);
    }
    return cut;
}

class SchemaScreenshots : public SchemaTest {
protected:
    void SetUp() override {
        SchemaTest::SetUp();
        makeAreaCatalogue();
        addSchema(1, QStringLiteral("Bebauungsplan"));
        addSchema(2, QStringLiteral("Alle Flächen"));
        addRows({sumRow(1, "Plangebiet gesamt"), groupRow(1, "Bauflächen", "PLANGEBIET GESAMT"),
                 groupRow(1, "Wohnbauflächen", "BAUFLÄCHEN"),
                 areaRow(1, "01100", "Reines Wohngebiet", "WOHNBAUFLÄCHEN"),
                 areaRow(1, "01200", "Allgemeines Wohngebiet", "WOHNBAUFLÄCHEN"),
                 areaRow(1, "02200", "Mischgebiet", "BAUFLÄCHEN"),
                 groupRow(1, "Gemeinbedarf", "PLANGEBIET GESAMT"), sumRow(2, "Summe"),
                 areaRow(2, "02200", "Mischgebiet", "SUMME")});
        // Nothing here is meant to ask for a name; a question is noted, never
        // shown.
        WDTAFLBILDEF::setNameQuestion([this](QWidget*, const QString& prompt, const QString&) {
            prompts_ << prompt;
            return QString();
        });
    }
    void TearDown() override {
        WDTAFLBILDEF::setNameQuestion(nullptr);
        SchemaTest::TearDown();
    }
    // Shows `widget` laid out as the user sees it, and saves its picture.
    static void showAndSave(QWidget& widget, const QString& name) {
        widget.show();
        QCoreApplication::processEvents();
        tessarin::testing::saveScreenshot(widget, name);
    }

    QStringList prompts_;
};

} // namespace

TEST_F(SchemaScreenshots, EditorAndViewShowTheChosenSchemaWhole) {
    {
        WDTAFLBILDEF editor;
        editor.resize(720, 540);
        editor.schemaBox()->setCurrentIndex(1);
        editor.LISTBOXSELECT(1);
        editor.tree()->expandAll();
        showAndSave(editor, QStringLiteral("schema-editor"));
        EXPECT_EQ(editor.schemaBox()->currentText(), QStringLiteral("Bebauungsplan"));
        EXPECT_EQ(treeLines(editor.treeModel()), (QStringList{
                                                     "*Plangebiet gesamt",
                                                     "  Bauflächen",
                                                     "    Wohnbauflächen",
                                                     "      01100 Reines Wohngebiet",
                                                     "      01200 Allgemeines Wohngebiet",
                                                     "    02200 Mischgebiet",
                                                     "  Gemeinbedarf",
                                                 }));
        EXPECT_EQ(editor.areaCodeTexts(), QStringList{"03100 Gemeinbedarf"});
        EXPECT_EQ(itemsNotSeenWhole(*editor.tree()), QStringList());
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(editor));
    }
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"),
                 {record("01100", "Reines Wohngebiet", 1250.5, "1A2"),
                  record("01100", "Reines Wohngebiet", 800, "1B7"),
                  record("01200", "Allgemeines Wohngebiet", 2300.25, "1C4"),
                  record("02200", "Mischgebiet", 950, "1D1"), record("09999", "Unbekannt", 12, "1E5")});
    WDTAFLBIL window(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
    window.resize(720, 560);
    window.schemaPage()->schemaBox()->setCurrentIndex(1);
    window.schemaPage()->LISTBOXSELECT(1);
    window.schemaPage()->tree()->expandAll();
    showAndSave(window, QStringLiteral("schema-view"));
    EXPECT_EQ(window.tabs()->tabText(window.tabs()->currentIndex()),
              QStringLiteral("Schematische Darstellung Flächen"));
    EXPECT_EQ(window.schemaPage()->schemaBox()->currentText(), QStringLiteral("Bebauungsplan"));
    EXPECT_EQ(treeLines(window.schemaPage()->treeModel()),
              (QStringList{
                  "*PLANGEBIET GESAMT    (5.300,75 m²)",
                  "  BAUFLÄCHEN    (5.300,75 m²)",
                  "    WOHNBAUFLÄCHEN    (4.350,75 m²)",
                  "      Allgemeines Wohngebiet    (2.300,25 m²)",
                  "      Reines Wohngebiet    (800,00 m²)",
                  "      Reines Wohngebiet    (1.250,50 m²)",
                  "    Mischgebiet    (950,00 m²)",
              }));
    EXPECT_EQ(window.schemaPage()->infoLine(),
              QStringLiteral("5 Flächen vorhanden, 1 Flächen nicht im Schema enthalten!"));
    EXPECT_EQ(itemsNotSeenWhole(*window.schemaPage()->tree()), QStringList());
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(window));
    EXPECT_EQ(prompts_, QStringList());
    EXPECT_TRUE(messages->boxes().isEmpty());
}
