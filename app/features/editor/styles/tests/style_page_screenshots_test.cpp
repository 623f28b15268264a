// The layer and hatch pages on designations of each topology, at the size of
// their pictures, as a person sees them: the layer sets and hatch versions
// that apply open and the others closed, the stored values shown, the
// picture of the b/w hatch, no control cut, nothing written by looking. With
// TESSARIN_SCREENSHOTS naming a folder (scripts/screenshots), each page is
// saved there as a picture, alone and in the editor.
#include "editor/pages/wdta_obj_verw_layer.h"
#include "editor/pages/wdta_obj_verw_schraff.h"
#include "style_page_fixture.h"
#include "testing/widget_assertions.h"

#include <QComboBox>
#include <QLineEdit>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

class StylePageScreenshots : public StylePageTest {
protected:
    // The text the line edit or combo box of that name shows on `page`,
    // without the blanks that fill its field.
    static QString shown(const QWidget& page, const char* name) {
        if (const auto* edit = page.findChild<QLineEdit*>(QLatin1String(name)))
            return edit->text().trimmed();
        if (const auto* box = page.findChild<QComboBox*>(QLatin1String(name)))
            return box->currentText().trimmed();
        ADD_FAILURE() << "no edit or box " << name;
        return {};
    }
};

TEST_F(StylePageScreenshots, EveryPageShowsItsDesignationWholeOnEveryTopology) {
    makeStyleCatalogue({
        {{"CODE_NR", "01000"}, {"TYPUS", "Art der baulichen Nutzung"}, {"FLAECHE", 0}},
        {{"CODE_NR", "01101"},
         {"TYPUS", "Reines Wohngebiet"},
         {"FLAECHE", 1},
         {"MODE", "HA_FL"},
         {"HPNAME", "ANSI31,_O"},
         {"HPANG", " 45"},
         {"HPSCALE", "2"},
         {"L_G_NAM", "bg-wr"},
         {"L_S_NAM", "bs-wr"},
         {"L_F_NAM", "bf-wr"},
         {"L_N_NAM", "bn-wr"},
         {"L_S_FAR", " 12"},
         {"L_F_FAR", "  1"},
         {"L_G_FAR", "  7"},
         {"L_N_FAR", "140"},
         {"L_G_LTP", "continuous"},
         {"L_S_LTP", "DASHED"},
         {"L_F_LTP", "continuous"},
         {"L_N_LTP", "continuous"},
         {"LTSCALE", "1"},
         {"LTSCALE_S", "0.50"},
         {"L_S_LSTARK", 35},
         {"L_G_LSTARK", -1},
         {"L_S_PLOT", 1},
         {"L_G_PLOT", 1}},
        {{"CODE_NR", "01102"},
         {"TYPUS", "Allgemeines Wohngebiet"},
         {"FLAECHE", 1},
         {"MODE", "HA_HA"},
         {"HPNAME", "ANSI31,_O"},
         {"HPNAME_F", "LINIEN,_N"},
         {"HPANG_F", " 30"}},
        {{"CODE_NR", "02001"}, {"TYPUS", "Straßenbegrenzungslinie"}, {"FLAECHE", 2}, {"MODE", "MARKI2"}},
        {{"CODE_NR", "03001"}, {"TYPUS", "Einzelbaum"}, {"FLAECHE", 3}, {"L_N_NAM", "bn-baum"}},
    });
    // A picture of the b/w hatch of 01101, as a preview run leaves it.
    QImage picture(140, 70, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = -70; x < 140; x += 8) {
        for (int i = 0; i < 70; ++i) {
            if (x + i >= 0 && x + i < 140) {
                picture.setPixel(x + i, 69 - i, qRgb(0, 0, 0));
            }
        }
    }
    picture.save(path(QStringLiteral("HA_01101_SW.BMP")), "BMP");
    open();
    editor->resize(900, 640);
    editor->show();
    const struct {
        const char* code;
        const char* layerSets;
        bool hatches;
    } cases[] = {
        {"01000", "----", false}, {"01101", "GSF-", true},  {"01102", "GSF-", true},
        {"02001", "--FN", false}, {"03001", "---N", false},
    };
    for (const char* tab : {"LAYER", "SCHRAFFUR"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << tab << " " << c.code);
            editor->selectCode(QString::fromLatin1(c.code));
            EditorPage* page = nullptr;
            if (tab == QLatin1String("LAYER")) {
                auto& layers = showPage<WDTAOBJVERWLAYER>(QLatin1String(tab));
                EXPECT_EQ(openLayerSets(layers), QLatin1String(c.layerSets));
                page = &layers;
            } else {
                auto& hatch = showPage<WDTAOBJVERWSCHRAFF>(QLatin1String(tab));
                EXPECT_EQ(!hatch.ALLCONTROLSDISABLED(), c.hatches);
                page = &hatch;
            }
            editor->CHKPBSAVE();
            QCoreApplication::processEvents();
            EXPECT_TRUE(tessarin::testing::nothingSqueezed(*page));
            EXPECT_FALSE(editor->SERVER()->Changed());
            EXPECT_FALSE(editor->saveButton()->isEnabled());
            const QString name = QStringLiteral("%1_%2").arg(QLatin1String(tab), QLatin1String(c.code));
            tessarin::testing::saveScreenshot(*editor, name + QStringLiteral("_editor"));
            tessarin::testing::saveScreenshot(*page, name);
        }
    }

    // What the pages show of a designation with every value set.
    editor->selectCode(QStringLiteral("01101"));
    const auto& layers = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    EXPECT_EQ((QStringList{shown(layers, "L_G_NAM"), shown(layers, "L_S_NAM"), shown(layers, "L_F_NAM"),
                           shown(layers, "L_N_NAM")}),
              (QStringList{"bg-wr", "bs-wr", "bf-wr", "bn-wr"}));
    EXPECT_EQ(layers.colourControl("S").GETSELCOLORINDEX(), 12);
    EXPECT_EQ(layers.colourControl("N").GETSELCOLORINDEX(), 140);
    EXPECT_EQ(shown(layers, "L_S_LTP"), QStringLiteral("DASHED"));
    EXPECT_EQ(shown(layers, "LTSCALE_S"), QStringLiteral("0.50"));
    EXPECT_EQ(layers.weightList("S")->currentText(), QStringLiteral("0.35 mm"));
    EXPECT_TRUE(layers.plotBox("S")->isChecked());
    const auto& hatch = showPage<WDTAOBJVERWSCHRAFF>(QStringLiteral("SCHRAFFUR"));
    EXPECT_EQ((QStringList{shown(hatch, "HPNAME"), shown(hatch, "HPANG"), shown(hatch, "HPSCALE")}),
              (QStringList{"ANSI31,_O", "45", "2"}));
    EXPECT_EQ(hatch.shownStyle(true), HatchStyle::Outer);
    EXPECT_FALSE(hatch.previewArea(true)->picture().isNull());
    EXPECT_TRUE(hatch.previewArea(false)->picture().isNull());

    // The layer page at the smallest size its layout allows.
    WDTAOBJVERWLAYER small(editor.get());
    small.NOTIFY(tessarin::editor::EditorPage::RecordChanged);
    small.show();
    small.resize(small.minimumSizeHint());
    QCoreApplication::processEvents();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(small));
    tessarin::testing::saveScreenshot(small, QStringLiteral("LAYER_klein"));
    EXPECT_FALSE(editor->SERVER()->Changed());
}

} // namespace

} // namespace tessarin::editor
