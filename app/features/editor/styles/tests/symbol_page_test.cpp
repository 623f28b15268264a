// The symbol page over a real catalogue: the controls a designation offers,
// the angle picked on the screen, the angle box, the insertion and scaling
// boxes, the block choice and the preview from the support path.
#include "editor/pages/wdta_obj_verw_symbole.h"
#include "editor/styles/hatch_preview_area.h"
#include "page_owner_fixture.h"
#include "testing/widget_assertions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

class SymbolPage : public PageTest<WDTAOBJVERWSYMBOLE> {
protected:
    // The angle box is the editable combo box whose entries are the fixed angles.
    QComboBox* angleBox() const { return control<QComboBox>("CMBWINKEL"); }
};

// In 01103 the angle is off because S_WIN holds "Pause", and the factors are off because M_SCAL is
// "1". 03001 stores "45" and "0", so both the angle and the factors are on. Records whose topology
// is not an area or a point, and the area 01104 without MITSYMB, offer nothing.
TEST_F(SymbolPage, TheControlsADesignationOffers) {
    makeStyleCatalogue();
    openPage();
    struct Case {
        const char* code;
        bool block, options, angle, factors;
    };
    // 01103: area with a symbol, angle on the screen, scaled by the drawing;
    // 03001: a point without the symbol option still has its symbol.
    for (const Case& c :
         {Case{"01000", false, false, false, false}, Case{"01100", false, false, false, false},
          Case{"01103", true, true, false, false}, Case{"01104", false, false, false, false},
          Case{"02001", false, false, false, false}, Case{"03001", true, false, true, true}}) {
        SCOPED_TRACE(c.code);
        go(c.code);
        // These controls follow whether the block is offered at all. The next groups each narrow
        // that choice by one further rule.
        for (const char* name : {"TXTSYMBOL", "SLESYMB", "PBSUCHEDWG", "OCXPREVIEW", "GBWINKEL", "CHKGUMMI",
                                 "GRBSKALIERUNG", "CHKMASSSTAB"}) {
            EXPECT_EQ(enabled(name), c.block) << name;
        }
        for (const char* name : {"GBOPTION", "CHKEINFUEGEN", "CHKTEXT"}) {
            EXPECT_EQ(enabled(name), c.options) << name;
        }
        for (const char* name : {"TXTWINKEL", "CMBWINKEL"}) {
            EXPECT_EQ(enabled(name), c.angle) << name;
        }
        for (const char* name : {"TXT1", "TXTY", "S_X_FACT", "S_Y_FACT"}) {
            EXPECT_EQ(enabled(name), c.factors) << name;
        }
        EXPECT_EQ(page->ALLCONTROLSDISABLED(), !c.block);
        EXPECT_FALSE(control("CHKSYMBOL")->isVisible());
        EXPECT_FALSE(control("FTBILD")->isVisible());
        EXPECT_FALSE(enabled("CHKSYMBOL"));
    }
}

// The symbol's preview has the thin frame of the editor's other pictures,
// such as the hatch previews.
TEST_F(SymbolPage, ThePreviewIsFramedLikeTheHatchPreviews) {
    makeStyleCatalogue();
    openPage();
    go("01103");
    page->resize(620, 300);
    page->show();
    QCoreApplication::processEvents();
    QWidget* preview = control("OCXPREVIEW");
    // A bare hatch preview of the same size serves as the reference frame.
    tessarin::editor::SUBPREVIEW hatch;
    hatch.resize(preview->size());
    const QImage framed = preview->grab().toImage();
    const QImage sibling = hatch.grab().toImage();
    const int w = framed.width();
    const int h = framed.height();
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 20);
    // Each edge midpoint must match the hatch preview's pixel and must differ from the pixel two
    // steps inward. This means the frame is present, and thinner than three pixels.
    for (const auto& [edge, inside] : {std::pair{QPoint(0, h / 2), QPoint(2, h / 2)},
                                       std::pair{QPoint(w - 1, h / 2), QPoint(w - 3, h / 2)},
                                       std::pair{QPoint(w / 2, 0), QPoint(w / 2, 2)},
                                       std::pair{QPoint(w / 2, h - 1), QPoint(w / 2, h - 3)}}) {
        EXPECT_EQ(framed.pixel(edge), sibling.pixel(edge)) << edge.x() << "," << edge.y();
        EXPECT_NE(framed.pixel(edge), framed.pixel(inside)) << edge.x() << "," << edge.y();
    }
    tessarin::testing::saveScreenshot(*page, QStringLiteral("symbol_rahmen"));
}

TEST_F(SymbolPage, TheRecordIsShownAndShowingItWritesNothing) {
    makeStyleCatalogue();
    openPage();
    go("01103");
    EXPECT_EQ(control<QLineEdit>("SLESYMB")->text(), "BAUM");
    EXPECT_TRUE(checked("CHKSYMBOL"));
    // Insertion is checked although MITDLG is "0": the box shows the inverse of the field. The
    // later test confirms this by writing "1" when the box is cleared.
    EXPECT_TRUE(checked("CHKEINFUEGEN"));
    EXPECT_TRUE(checked("CHKTEXT"));
    EXPECT_TRUE(checked("CHKMASSSTAB"));
    EXPECT_TRUE(checked("CHKGUMMI"));
    // A "Pause" angle is shown as an empty box.
    EXPECT_EQ(angleBox()->currentText(), "");
    go("03001");
    EXPECT_EQ(angleBox()->currentText(), "45");
    EXPECT_FALSE(checked("CHKGUMMI"));
    EXPECT_FALSE(checked("CHKEINFUEGEN"));
    EXPECT_FALSE(checked("CHKMASSSTAB"));
    // The list has 24 fixed entries ending at "345". It is the same for every record.
    EXPECT_EQ(angleBox()->count(), 24);
    EXPECT_EQ(angleBox()->itemText(23), "345");
    EXPECT_FALSE(server->Changed());
}

TEST_F(SymbolPage, PickingTheAngleOnTheScreenAndBack) {
    makeStyleCatalogue();
    openPage();
    go("01103");
    click("CHKGUMMI");
    // Leaving on-screen picking writes "0", so the record holds an angle that the now-enabled box
    // can show.
    EXPECT_EQ(field("S_WIN").trimmed(), "0");
    EXPECT_EQ(angleBox()->currentText(), "0");
    EXPECT_TRUE(enabled("CMBWINKEL"));
    EXPECT_TRUE(enabled("TXTWINKEL"));
    click("CHKGUMMI");
    // Switching back writes lower-case "pause", not the record's earlier "Pause".
    EXPECT_EQ(field("S_WIN").trimmed(), "pause");
    EXPECT_EQ(angleBox()->currentText(), "");
    EXPECT_FALSE(enabled("CMBWINKEL"));
    EXPECT_FALSE(enabled("TXTWINKEL"));
}

TEST_F(SymbolPage, TheAngleIsWrittenAsChosenOrTypedWithoutBlanks) {
    makeStyleCatalogue();
    openPage();
    go("03001");
    // Entries are padded with a leading blank, so the field is compared after trimming.
    const int entry = angleBox()->findText(" 45");
    ASSERT_GE(entry, 0);
    angleBox()->setCurrentIndex(entry);
    // setCurrentIndex does not emit activated, so the user's choice is imitated by emitting it
    // here.
    emit angleBox()->activated(entry);
    EXPECT_EQ(field("S_WIN").trimmed(), "45");
    angleBox()->lineEdit()->clear();
    // What is stored is what the box shows: nothing is completed to "105".
    QStringList written, shown;
    // Each keystroke is checked separately. After every key, the field must already hold exactly
    // the text shown, with nothing completed from the list.
    for (const QChar key : QStringLiteral("12.5")) {
        QTest::keyClick(angleBox()->lineEdit(), key.toLatin1());
        written << field("S_WIN").trimmed();
        shown << angleBox()->currentText();
    }
    EXPECT_EQ(written, (QStringList{"1", "12", "12.", "12.5"}));
    EXPECT_EQ(shown, written);
    // Return does not add the typed angle to the list, which stays at 24 entries.
    QTest::keyClick(angleBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(angleBox()->count(), 24);
}

TEST_F(SymbolPage, TheInsertionAndScalingBoxesWriteTheirFields) {
    makeStyleCatalogue();
    openPage();
    go("01103");
    // Starting from 01103's checked box, the first click clears it and writes "1".
    click("CHKEINFUEGEN");
    EXPECT_EQ(field("MITDLG"), "1");
    click("CHKEINFUEGEN");
    EXPECT_EQ(field("MITDLG"), "0");
    click("CHKTEXT");
    EXPECT_EQ(field("MITTBOX"), "0");
    click("CHKMASSSTAB");
    EXPECT_EQ(field("M_SCAL"), "0");
    for (const char* name : {"TXT1", "TXTY", "S_X_FACT", "S_Y_FACT"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    // When scaling by the drawing is checked again, the factors become disabled but keep their
    // stored "1".
    click("CHKMASSSTAB");
    EXPECT_EQ(field("M_SCAL"), "1");
    EXPECT_FALSE(enabled("S_X_FACT"));
    EXPECT_EQ(field("S_X_FACT").trimmed(), "1");
}

TEST_F(SymbolPage, TheSymbolOptionOfTheRecordShownDecidesAlone) {
    makeStyleCatalogue();
    openPage();
    go("01104");
    EXPECT_TRUE(page->ALLCONTROLSDISABLED());
    // Switched on in the topology page: enabled at once.
    state.LNOSYMBOL = false;
    page->NOTIFY(EditorPage::ValueChanged);
    EXPECT_TRUE(enabled("SLESYMB"));
    EXPECT_TRUE(enabled("CHKEINFUEGEN"));
    // Switched off again: disabled at once, though the page last read a
    // record without the option.
    state.LNOSYMBOL = true;
    page->NOTIFY(EditorPage::ValueChanged);
    EXPECT_TRUE(page->ALLCONTROLSDISABLED());
    // A record with a symbol read last does not keep the page enabled for
    // one without, while the page is not bound.
    go("01103");
    ASSERT_FALSE(page->ALLCONTROLSDISABLED());
    // Once unlinked, the page no longer hears the seek to 01104. The PeriodicCheck must therefore
    // judge by the record now current rather than by 01103, which the page read last.
    page->Unlink();
    go("01104");
    page->NOTIFY(EditorPage::PeriodicCheck);
    EXPECT_TRUE(page->ALLCONTROLSDISABLED());
}

TEST_F(SymbolPage, ThePreviewComesFromTheFirstSupportPathFolderThatHoldsTheBlock) {
    makeStyleCatalogue();
    const QString first = drawingFolder("eins", {"kreuz.dwg"});
    const QString second = drawingFolder("zwei", {"Baum.dwg", "stern.dwg"});
    openPage({first, second});
    go("01103");
    // BAUM is not in the first folder. It is found in the second under the file's own spelling,
    // "Baum.dwg".
    const QString shown = second + "/Baum.dwg";
    EXPECT_EQ(page->preview().DWGNAME(), shown);
    EXPECT_FALSE(page->preview().control()->preview().isNull());
    EXPECT_EQ(page->preview().control()->toolTip(), "Voransicht von " + shown);
    EXPECT_EQ(control<QLabel>("FTBILD")->text(), shown);

    go("02001");
    // PFEIL is in neither folder, so no drawing is named, and the tooltip gives the upper-case
    // file name.
    EXPECT_EQ(page->preview().DWGNAME(), "");
    EXPECT_EQ(page->preview().control()->toolTip(), "PFEIL.DWG hat kein Voransichtsbild");

    go("03001");
    // The answer is queued before PBSUCHEDWG opens the chooser. The chosen "stern.dwg" is stored
    // as the upper-case name "STERN", without its extension.
    chooseNextBlock("stern.dwg");
    page->PBSUCHEDWG();
    EXPECT_EQ(field("SYMB").trimmed(), "STERN");
    EXPECT_EQ(control<QLineEdit>("SLESYMB")->text(), "STERN");
    EXPECT_EQ(page->preview().DWGNAME(), second + "/stern.dwg");
    // Cancelling the chooser leaves the stored block unchanged.
    chooseNextBlock("");
    page->PBSUCHEDWG();
    EXPECT_EQ(field("SYMB").trimmed(), "STERN");
}

TEST_F(SymbolPage, ATypedBlockNameReachesTheRecord) {
    makeStyleCatalogue();
    openPage();
    go("03001");
    auto* name = control<QLineEdit>("SLESYMB");
    name->clear();
    // Typing alone, with no Return, is enough for the name to reach SYMB.
    QTest::keyClicks(name, "LAMPE");
    EXPECT_EQ(field("SYMB").trimmed(), "LAMPE");
}

} // namespace

} // namespace tessarin::editor
