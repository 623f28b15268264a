// Pictures of the style pages on designations of each topology, for a
// person to look at: written only when TESSARIN_SCREENSHOTS names a folder.
#include "editor/pages/wdta_obj_verw_layer.h"
#include "editor/pages/wdta_obj_verw_schraff.h"
#include "style_page_fixture.h"
#include "testing/widget_assertions.h"

#include <QDir>
#include <QFile>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

class StylePageScreenshots : public StylePageTest {};

TEST_F(StylePageScreenshots, EveryPageOnEveryTopology) {
    const QString folder = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "TESSARIN_SCREENSHOTS names no folder";
    }
    QDir().mkpath(folder);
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
    for (const char* tab : {"LAYER", "SCHRAFFUR"}) {
        for (const char* code : {"01000", "01101", "01102", "02001", "03001"}) {
            editor->selectCode(QString::fromLatin1(code));
            QWidget* page = tab == QLatin1String("LAYER")
                                ? static_cast<QWidget*>(&showPage<WDTAOBJVERWLAYER>(QLatin1String(tab)))
                                : static_cast<QWidget*>(&showPage<WDTAOBJVERWSCHRAFF>(QLatin1String(tab)));
            editor->CHKPBSAVE();
            QCoreApplication::processEvents();
            const QString name = QStringLiteral("%1_%2").arg(QLatin1String(tab), QLatin1String(code));
            tessarin::testing::saveScreenshot(*editor, name + QStringLiteral("_editor"));
            tessarin::testing::saveScreenshot(*page, name);
        }
    }
    // The layer page at the smallest size its layout allows.
    editor->selectCode(QStringLiteral("01101"));
    WDTAOBJVERWLAYER small(editor.get());
    small.NOTIFY(tessarin::editor::EditorPage::RecordChanged);
    small.show();
    small.resize(small.minimumSizeHint());
    QCoreApplication::processEvents();
    tessarin::testing::saveScreenshot(small, QStringLiteral("LAYER_klein"));
}

} // namespace

} // namespace tessarin::editor
