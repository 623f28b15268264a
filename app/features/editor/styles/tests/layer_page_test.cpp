// The layer page inside the real designation editor over a real catalogue.
#include "cadlink/cad_link_state.h"
#include "editor/pages/wdta_obj_verw_layer.h"
#include "fennick/wdlg_auswahl.h"
#include "style_page_fixture.h"

#include <QLabel>

namespace tessarin::editor {

using namespace tessarin::editor::testing;
using tessarin::editor::testing::answerNextDialog;

namespace {

// Runs the real editor over a catalogue that each test builds with makeStyleCatalogue, then shows
// the layer page.
class LayerPageTest : public StylePageTest {
protected:
    // One record of each kind the layer page tells apart.
    void makeKinds() {
        // FLAECHE is read as the topology. 01000 is a heading. 01101 has padded colours, an empty
        // F colour and weights both in the list and out of it (17). 01102 is an undrawn boundary
        // on the neutral layer. 01103 has colours a choice would refuse. 02001 has a line mode the
        // page does not know, 02002 is MARKI2 and 03001 is a point.
        makeStyleCatalogue({
            {{"CODE_NR", "01000"}, {"TYPUS", "Art der baulichen Nutzung"}, {"FLAECHE", 0}},
            {{"CODE_NR", "01101"},
             {"TYPUS", "Reines Wohngebiet"},
             {"FLAECHE", 1},
             {"MODE", "HA_HA"},
             {"L_S_FAR", " 12"},
             {"L_F_FAR", ""},
             {"L_G_FAR", "255"},
             {"L_N_FAR", "  3"},
             {"L_S_LSTARK", 211},
             {"L_F_LSTARK", -1},
             {"L_G_LSTARK", 17},
             {"L_N_LSTARK", 35},
             {"L_S_PLOT", 1},
             {"L_F_PLOT", 0},
             {"L_N_PLOT", 1},
             {"L_S_NAM", "bs-wohnen"}},
            {{"CODE_NR", "01102"},
             {"TYPUS", "Umgrenzung neutral"},
             {"FLAECHE", 1},
             {"MODE", "UM_UM"},
             {"DARST_N_SW", "1"},
             {"MITSYMB", "0"}},
            {{"CODE_NR", "01103"},
             {"TYPUS", "Falsche Farben"},
             {"FLAECHE", 1},
             {"MODE", "HA_HA"},
             {"L_S_FAR", "  0"},
             {"L_F_FAR", "256"},
             {"L_G_FAR", "rot"},
             {"L_N_FAR", "  7"},
             {"L_G_LSTARK", 0}},
            {{"CODE_NR", "02001"}, {"TYPUS", "Linie unbekannt"}, {"FLAECHE", 2}, {"MODE", "XYZ"}},
            {{"CODE_NR", "02002"}, {"TYPUS", "Doppellinie"}, {"FLAECHE", 2}, {"MODE", "MARKI2"}},
            {{"CODE_NR", "03001"}, {"TYPUS", "Baum"}, {"FLAECHE", 3}},
        });
    }
};

TEST_F(LayerPageTest, EachRecordOpensTheSetsOfItsOwnKind) {
    makeKinds();
    open();
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    // In an order where a record would inherit what the one before left.
    const QList<std::pair<const char*, const char*>> walk{
        {"01000", "----"}, {"01101", "GSF-"}, {"02001", "---N"}, {"01101", "GSF-"}, {"02002", "--FN"},
        {"02001", "---N"}, {"01102", "G--N"}, {"03001", "---N"}, {"01000", "----"},
    };
    for (const auto& [code, expected] : walk) {
        editor->selectCode(QString::fromLatin1(code));
        EXPECT_EQ(openLayerSets(page), QLatin1String(expected)) << code;
        // The periodic check agrees with the record change.
        page.NOTIFY(tessarin::editor::EditorPage::PeriodicCheck);
        EXPECT_EQ(openLayerSets(page), QLatin1String(expected)) << code;
        // All controls are disabled exactly when no set is open.
        EXPECT_EQ(page.ALLCONTROLSDISABLED(), QLatin1String(expected) == QLatin1String("----")) << code;
    }
}

// Showing the page only reads the record. The padded " 12" reads as 12, 255 stays 255, the weight
// 211 selects "2.11 mm" and -1 selects "Vorgabe".
TEST_F(LayerPageTest, TheRefreshShowsColoursWeightsAndPlotFlagsWithoutWriting) {
    makeKinds();
    open();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    EXPECT_EQ(page.colourControl("S").GETSELCOLORINDEX(), 12);
    EXPECT_EQ(page.colourControl("F").GETSELCOLORINDEX(), 7); // empty counts as 7
    EXPECT_EQ(page.colourControl("G").GETSELCOLORINDEX(), 255);
    EXPECT_EQ(page.colourControl("N").GETSELCOLORINDEX(), 3);
    EXPECT_EQ(page.weightList("S")->currentText(), QStringLiteral("2.11 mm"));
    EXPECT_EQ(page.weightList("F")->currentText(), QStringLiteral("Vorgabe"));
    EXPECT_EQ(page.weightList("G")->currentIndex(), -1); // 17 is no weight of the list
    EXPECT_EQ(page.weightList("N")->currentText(), QStringLiteral("0.35 mm"));
    EXPECT_TRUE(page.plotBox("S")->isChecked());
    EXPECT_FALSE(page.plotBox("F")->isChecked());
    EXPECT_FALSE(page.plotBox("G")->isChecked()); // empty is not 1
    EXPECT_TRUE(page.plotBox("N")->isChecked());
    EXPECT_TRUE(warnings(QStringLiteral("Farbauswahl")).isEmpty());
    // The F colour shows as 7, but the field stays empty; showing writes nothing.
    EXPECT_EQ(field("L_F_FAR").trimmed(), QString());
    EXPECT_FALSE(editor->Changed());
    // Both the editor and its server must report no change.
    EXPECT_FALSE(editor->SERVER()->Changed());
}

// A weight never set (a blank field, which reads as 0) is no weight of
// 0.00 mm: the list shows its default entry, and showing writes nothing.
TEST_F(LayerPageTest, ABlankWeightShowsTheDefaultEntryAndStaysBlank) {
    makeKinds();
    open();
    editor->selectCode("01102");
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    for (const char* set : {"G", "S", "F", "N"}) {
        EXPECT_EQ(page.weightList(QLatin1String(set))->currentText(), QStringLiteral("Vorgabe")) << set;
        EXPECT_TRUE(editor->SERVER()->FieldBlank(QStringLiteral("L_%1_LSTARK").arg(QLatin1String(set))))
            << set;
    }
    EXPECT_FALSE(editor->SERVER()->Changed());
    // 01103 stores the weight 0 for G on purpose, so the list shows "0.00 mm"; its S weight is
    // blank, so the list shows the default entry.
    editor->selectCode("01103");
    EXPECT_EQ(page.weightList("G")->currentText(), QStringLiteral("0.00 mm"));
    EXPECT_EQ(page.weightList("S")->currentText(), QStringLiteral("Vorgabe"));
    EXPECT_FALSE(editor->Changed());
}

// Browsing shows a stored colour as it is, also one the user could not have
// chosen; only a choice is checked.
TEST_F(LayerPageTest, StoredColoursTheUserCouldNotChooseAreShownUnchangedWithoutAWord) {
    makeKinds();
    open();
    editor->selectCode("01103");
    // 01103 stores " 0", "256", "rot" and " 7". The controls show 0, 256, 0 and 7: text that is no
    // number reads as 0.
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    EXPECT_TRUE(warnings(QStringLiteral("Farbauswahl")).isEmpty());
    for (const auto& [set, index] :
         {std::pair{"S", 0}, std::pair{"F", 256}, std::pair{"G", 0}, std::pair{"N", 7}}) {
        EXPECT_EQ(page.colourControl(QLatin1String(set)).GETSELCOLORINDEX(), index) << set;
    }
    EXPECT_EQ(field("L_S_FAR"), QStringLiteral("  0"));
    EXPECT_EQ(field("L_F_FAR"), QStringLiteral("256"));
    EXPECT_EQ(field("L_G_FAR"), QStringLiteral("rot"));
    // Moving on and back shows them again, still without a word.
    editor->selectCode("01101");
    editor->selectCode("01103");
    EXPECT_EQ(page.colourControl("F").GETSELCOLORINDEX(), 256);
    EXPECT_TRUE(warnings(QStringLiteral("Farbauswahl")).isEmpty());
    EXPECT_FALSE(editor->SERVER()->Changed());
}

TEST_F(LayerPageTest, ChosenColoursWeightsAndPlotFlagsGoIntoTheRecord) {
    makeKinds();
    open();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    // Selects the index, then emits selectionChanged by hand so that the page's choice handler
    // runs.
    const auto choose = [&page](const char* set, int index) {
        auto* control = page.colourControl(QLatin1String(set)).control();
        control->selectColorIndex(index);
        emit control->selectionChanged(index);
    };
    choose("S", 1);
    // Colours are stored right-aligned, three characters wide.
    EXPECT_EQ(field("L_S_FAR"), QStringLiteral("  1"));
    choose("F", 12);
    EXPECT_EQ(field("L_F_FAR"), QStringLiteral(" 12"));
    choose("G", 255);
    EXPECT_EQ(field("L_G_FAR"), QStringLiteral("255"));
    EXPECT_TRUE(warnings(QStringLiteral("Farbauswahl")).isEmpty());
    // VonBlock (0) and VonLayer (256) are refused. The field keeps " 7", the control is set back
    // to 7, and each refusal gives one warning, so two in all.
    for (const int refused : {0, 256}) {
        choose("N", refused);
        EXPECT_EQ(field("L_N_FAR"), QStringLiteral("  7")) << refused;
        EXPECT_EQ(page.colourControl("N").GETSELCOLORINDEX(), 7) << refused;
    }
    EXPECT_EQ(warnings(QStringLiteral("Farbauswahl")).size(), 2);

    QComboBox* weights = page.weightList("F");
    // activated is emitted by hand, as a user's pick would emit it. Each text stores its number:
    // "Vorgabe" stores -1 and "0.09 mm" stores 9.
    for (const auto& [text, value] :
         {std::pair{"Vorgabe", -1}, std::pair{"2.11 mm", 211}, std::pair{"0.09 mm", 9}}) {
        weights->setCurrentIndex(weights->findText(QLatin1String(text)));
        emit weights->activated(weights->currentIndex());
        EXPECT_EQ(editor->SERVER()->FieldGet("L_F_LSTARK").toInt(), value) << text;
    }
    QCheckBox* plot = page.plotBox("F");
    // Each click flips the plot flag, stored as 1 or 0.
    plot->click();
    EXPECT_EQ(editor->SERVER()->FieldGet("L_F_PLOT").toInt(), 1);
    plot->click();
    EXPECT_EQ(editor->SERVER()->FieldGet("L_F_PLOT").toInt(), 0);
    EXPECT_TRUE(editor->Changed());
}

TEST_F(LayerPageTest, LayerNamesAreCleanedAsTheyAreTyped) {
    makeKinds();
    open();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    auto* edit = page.findChild<QLineEdit*>(QStringLiteral("L_S_NAM"));
    // One edit removes every copy of a single refused character, the one that comes first in the
    // refused list, and gives one warning. Here the blank goes first, so the semicolon and the
    // colon stay until the next edit.
    type(edit, QStringLiteral("bs wohnen;a:b"));
    EXPECT_EQ(edit->text(), QStringLiteral("bswohnen;a:b"));
    EXPECT_EQ(field("L_S_NAM").trimmed(), QStringLiteral("bswohnen;a:b"));
    EXPECT_EQ(warnings(QStringLiteral("Layername")), QStringList{"Das Zeichen ' ' ist nicht zulässig!"});
    // Typing the same text again starts the next pass: the semicolon goes now, then the colon,
    // with three warnings in all.
    type(edit, edit->text());
    EXPECT_EQ(edit->text(), QStringLiteral("bswohnena:b"));
    type(edit, edit->text());
    EXPECT_EQ(edit->text(), QStringLiteral("bswohnenab"));
    EXPECT_EQ(field("L_S_NAM").trimmed(), QStringLiteral("bswohnenab"));
    EXPECT_EQ(warnings(QStringLiteral("Layername")).size(), 3);
    // Blanks at the ends are no fault; a clean name is left to the binding.
    type(edit, QStringLiteral(" bs-x "));
    EXPECT_EQ(warnings(QStringLiteral("Layername")).size(), 3);
    EXPECT_EQ(edit->text(), QStringLiteral(" bs-x "));
}

TEST_F(LayerPageTest, TheLineTypeComesFromTheChooserWhenOneIsChosen) {
    makeKinds();
    open();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    // The handler answers the next chooser dialog the page opens. Cancelling must leave the record
    // unchanged.
    answerNextDialog<tessarin::fennick::wdlgAuswahl>(
        [](tessarin::fennick::wdlgAuswahl& dialog) { dialog.PBABBRECHEN(); });
    page.PBSUCHELTPSW();
    EXPECT_FALSE(editor->SERVER()->Changed());
    // The list is the editor's: "continuous" at least.
    answerNextDialog<tessarin::fennick::wdlgAuswahl>([](tessarin::fennick::wdlgAuswahl& dialog) {
        // Row 0 of the chooser's list is "continuous". It is written to the field and shown in the
        // edit.
        dialog.TextList()->setCurrentIndex(dialog.TextList()->model()->index(0, 0));
        dialog.PBOK();
    });
    page.PBSUCHELTPNEUTRAL();
    EXPECT_EQ(field("L_N_LTP").trimmed(), QStringLiteral("continuous"));
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("L_N_LTP"))->text(), QStringLiteral("continuous"));
}

// Whether the edit shows its whole text: with the cursor at the end of the
// text, the text has not been scrolled to the left.
bool showsWholeText(QLineEdit& edit) {
    edit.setCursorPosition(0);
    // grab paints the edit, so its scroll position is current before the cursor rectangle is
    // measured.
    edit.grab();
    const int start = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    edit.setCursorPosition(static_cast<int>(edit.text().size()));
    edit.grab(); // the edit scrolls its text when it paints
    // If the edit scrolled to show the end, the start of the text has moved to the left, and the
    // left edge measured at position 0 no longer matches.
    edit.setCursorPosition(0);
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left() == start;
}

TEST_F(LayerPageTest, TheFactorEditsShowTheirWholeValue) {
    // Each factor is four characters long, so any edit too narrow for four digits fails.
    makeStyleCatalogue({{{"CODE_NR", "01101"},
                         {"TYPUS", "Reines Wohngebiet"},
                         {"FLAECHE", 1},
                         {"MODE", "HA_HA"},
                         {"DARST_N_SW", "1"},
                         {"LTSCALE", "0.50"},
                         {"LTSCALE_S", "2.25"},
                         {"LTSCALE_F", "9.99"},
                         {"LTSCALE_N", "0.05"}}});
    open();
    editor->show();
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    // A page of its own, to be laid out at its smallest.
    WDTAOBJVERWLAYER small(editor.get());
    small.NOTIFY(tessarin::editor::EditorPage::RecordChanged);
    small.show();
    small.resize(small.minimumSizeHint());
    // As the program opens the editor, as small as the user can make it, and
    // the page alone at its smallest.
    for (const QSize size : {QSize(1100, 520), editor->minimumSizeHint(), QSize()}) {
        // The invalid QSize picks the separate smallest page; the valid sizes resize the editor
        // that holds the shown page.
        WDTAOBJVERWLAYER& shown = size.isValid() ? page : small;
        if (size.isValid()) {
            editor->resize(size);
        }
        // Lets the layout follow the resize before the edits are measured.
        QCoreApplication::processEvents();
        for (const char* name : {"LTSCALE", "LTSCALE_S", "LTSCALE_F", "LTSCALE_N"}) {
            auto* edit = shown.findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(edit, nullptr) << name;
            EXPECT_EQ(edit->text().trimmed().size(), 4) << name;
            EXPECT_TRUE(showsWholeText(*edit))
                << name << " at width " << size.width() << ": " << edit->text().toStdString() << " in "
                << edit->width() << " pixels";
        }
    }
}

TEST_F(LayerPageTest, ReleaseFourteenHasNoLineWeightsOrPlotFlags) {
    // Release 14 is set before the catalogue is opened, so the page is built for it from the
    // start.
    tessarin::cadlink::cadLink().GCACADVER = QStringLiteral("14.01");
    makeKinds();
    open();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWLAYER>(QStringLiteral("LAYER"));
    for (const char* set : {"G", "S", "F", "N"}) {
        EXPECT_TRUE(page.weightList(QLatin1String(set))->isHidden()) << set;
        EXPECT_TRUE(page.plotBox(QLatin1String(set))->isHidden()) << set;
    }
    EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("TXTLTSTAERKE_S"))->isHidden());
    // The hidden list still holds the stored weight, and showing it changes nothing.
    EXPECT_EQ(page.weightList("S")->currentText(), QStringLiteral("2.11 mm"));
    EXPECT_FALSE(editor->SERVER()->Changed());
    // Puts the global link state back, so later tests do not run as release 14.
    tessarin::cadlink::cadLink() = tessarin::cadlink::CadLinkState();
}

} // namespace

} // namespace tessarin::editor
