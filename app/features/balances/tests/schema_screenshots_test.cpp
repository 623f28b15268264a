// Pictures of the schema editor and the schema view for a person to look at:
// written only when TESSARIN_SCREENSHOTS names a folder.
#include "balances/schemas/wdta_fl_bil_def.h"
#include "balances/schemas/wdta_fl_bil_schema.h"
#include "balances/wdta_fl_bil.h"
#include "schema_fixture.h"
#include "testing/widget_assertions.h"

#include <QDir>
#include <QPixmap>

using namespace tessarin::balance_schemas::testing;
using tessarin::balance_schemas::WDTAFLBILDEF;
using tessarin::balances::WDTAFLBIL;

namespace {

class SchemaScreenshots : public SchemaTest {
protected:
    void SetUp() override {
        SchemaTest::SetUp();
        folder_ = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
        if (folder_.isEmpty()) {
            GTEST_SKIP() << "TESSARIN_SCREENSHOTS names no folder";
        }
        makeAreaCatalogue();
        addSchema(1, QStringLiteral("Bebauungsplan"));
        addSchema(2, QStringLiteral("Alle Flächen"));
        addRows({sumRow(1, "Plangebiet gesamt"), groupRow(1, "Bauflächen", "PLANGEBIET GESAMT"),
                 groupRow(1, "Wohnbauflächen", "BAUFLÄCHEN"),
                 areaRow(1, "01100", "Reines Wohngebiet", "WOHNBAUFLÄCHEN"),
                 areaRow(1, "01200", "Allgemeines Wohngebiet", "WOHNBAUFLÄCHEN"),
                 areaRow(1, "02200", "Mischgebiet", "BAUFLÄCHEN"),
                 groupRow(1, "Gemeinbedarf", "PLANGEBIET GESAMT")});
    }
    void save(QWidget& widget, const QString& name) const {
        widget.show();
        tessarin::testing::saveScreenshot(widget, name);
    }
    QString folder_;
};

} // namespace

TEST_F(SchemaScreenshots, EditorAndView) {
    {
        WDTAFLBILDEF editor;
        editor.resize(720, 540);
        save(editor, QStringLiteral("schema-editor"));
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
    save(window, QStringLiteral("schema-view"));
}
