// The area representation page in the editor: what a stored MODE shows, what
// each click writes and switches, that every click leaves a well-formed mode,
// and the enable rule per topology.
#include "base/app_log.h"
#include "representation_pages_fixture.h"

#include <QLoggingCategory>

namespace tessarin::editor {

using namespace tessarin::editor::testing;
using AreaSide = tessarin::editor::AreaSide;

namespace {

constexpr AreaSide BW = AreaSide::BlackWhite;
constexpr AreaSide CO = AreaSide::Colour;

// Adds to the representation-page fixture a lookup of the button each version shows as selected.
class AreaPage : public RepresentationPagesTest {
protected:
    // The code of the selected, visible button of a version; "" for none.
    static QString selectedCode(const WDTAOBJVERWDARSTELLUNG& page, AreaSide side) {
        // Walks areaCodes() in order and returns the first code whose button is both checked and
        // visible, so a checked but hidden button, such as a KO button, counts as none selected.
        for (const QString& code : tessarin::editor::areaCodes()) {
            const QAbstractButton* button = page.codeButton(side, code);
            if (button->isChecked() && !button->isHidden()) {
                return code;
            }
        }
        return QString();
    }
};

// A stored MODE of form XX_YY selects XX on the black-and-white side and YY on the colour side.
// PUNKT, MARKI2 or an empty mode is no area mode, so it selects nothing and shows no picture.
TEST_F(AreaPage, AStoredModeSelectsItsButtonsAndPictures) {
    makePageCatalogue({{"01000", "Art der baulichen Nutzung", 0},
                       {"01001", "Füllung und Schraffur", 1, "FL_HA", "", "0", "1"},
                       {"01002", "nur Umgrenzung", 1, "UM_UM", "", "1", "0"},
                       {"01003", "keine und Randsignatur", 1, "KO_RS"},
                       {"01004", "Punkt", 1, "PUNKT"},
                       {"01005", "leer", 1, ""},
                       {"01006", "Linie", 1, "MARKI2"}});
    struct Case {
        const char* code;
        const char* blackWhite; // selected, "" for none visible
        const char* colour;
        const char* bwPicture;
        const char* coPicture;
        bool bwNeutral, coNeutral; // boxes ticked
        bool bwBox, coBox;         // boxes enabled
    };
    // For 01003 (KO_RS) the black-and-white side shows nothing, because KO buttons are never
    // visible. For 01002 (UM_UM) both neutral boxes are disabled, matching the click test's rule
    // that a side's neutral box is disabled only when its code is UM.
    const Case cases[] = {
        {"01001", "FL", "HA", "BMPOVDARSTFLFUELL", "BMPOVDARSTFLSCHRAFF", false, true, true, true},
        {"01002", "UM", "UM", "BMPOVDARSTFLBRUMGRENZ", "BMPOVDARSTFLBRUMGRENZ", true, false, false, false},
        {"01003", "", "RS", "", "BMPOVDARSTFLBLOCK", false, false, true, true},
        {"01004", "", "", "", "", false, false, true, true},
        {"01005", "", "", "", "", false, false, true, true},
        {"01006", "", "", "", "", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto& page = showPage<WDTAOBJVERWDARSTELLUNG>(QString::fromLatin1(c.code), AreaTab);
        periodicCheck();
        EXPECT_EQ(selectedCode(page, BW), QString::fromLatin1(c.blackWhite));
        EXPECT_EQ(selectedCode(page, CO), QString::fromLatin1(c.colour));
        EXPECT_EQ(page.pictureShown(BW), QString::fromLatin1(c.bwPicture));
        EXPECT_EQ(page.pictureShown(CO), QString::fromLatin1(c.coPicture));
        EXPECT_EQ(page.neutralBox(BW)->isChecked(), c.bwNeutral);
        EXPECT_EQ(page.neutralBox(CO)->isChecked(), c.coNeutral);
        EXPECT_EQ(page.neutralBox(BW)->isEnabled(), c.bwBox);
        EXPECT_EQ(page.neutralBox(CO)->isEnabled(), c.coBox);
        // Checked for every case, so any stored mode that wrote on display would fail here.
        EXPECT_FALSE(editor->SERVER()->Changed()) << "reading writes nothing";
    }
}

// Starts from the installed 01001 (HA_FL). Each click replaces only the two letters of its own
// version and keeps the other's: after HA_HA, a black-and-white UM gives UM_HA, PS then gives
// PS_HA, and a colour BS gives PS_BS.
TEST_F(AreaPage, ClicksWriteTheModeTheFlagsOfTheirVersionAndTheNeutralLayers) {
    installCatalogue();
    auto& page = showPage<WDTAOBJVERWDARSTELLUNG>(QStringLiteral("01001"), AreaTab);
    ASSERT_EQ(field("MODE"), QStringLiteral("HA_FL"));
    EXPECT_TRUE(state().CFASSUNG().isEmpty());

    page.codeButton(CO, QStringLiteral("HA"))->click();
    EXPECT_EQ(field("MODE"), QStringLiteral("HA_HA"));
    // Clicking colour HA sets exactly one colour flag, LFARBSCHRAFF, and clears the other seven.
    EXPECT_EQ(state().CFASSUNG(), QStringLiteral("XF"));
    EXPECT_TRUE(state().LFARBSCHRAFF);
    EXPECT_FALSE(state().LFARBRS || state().LFARBPO || state().LFARBBS || state().LFARBPS ||
                 state().LFARBUS || state().LFARBUM || state().LFARBKO);
    EXPECT_TRUE(state().LSWSCHRAFF) << "the black-and-white flags stay";
    EXPECT_EQ(page.pictureShown(CO), QStringLiteral("BMPOVDARSTFLSCHRAFF"));

    struct Step {
        AreaSide side;
        const char* code;
        const char* mode;
        const char* fassung;
    };
    const Step steps[] = {
        {BW, "UM", "UM_HA", "SF"}, {BW, "PS", "PS_HA", "SF"}, {CO, "BS", "PS_BS", "SF"},
        {CO, "US", "PS_US", "SF"}, {BW, "FL", "FL_US", "SF"}, {CO, "PO", "FL_PO", "SF"},
        {BW, "RS", "RS_PO", "SF"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode);
        page.codeButton(step.side, QString::fromLatin1(step.code))->click();
        EXPECT_EQ(field("MODE"), QString::fromLatin1(step.mode));
        EXPECT_EQ(state().CFASSUNG(), QString::fromLatin1(step.fassung));
        // Checked after every step: the clicked side's neutral box is disabled only after a UM
        // click.
        EXPECT_EQ(page.neutralBox(step.side)->isEnabled(), QLatin1String(step.code) != QLatin1String("UM"));
    }
    // Only the flag of each side's current code stays set, RS for black-and-white and PO for
    // colour. The flags of earlier clicks (UM, PS, US) are cleared.
    EXPECT_TRUE(state().LSWRS && state().LFARBPO);
    EXPECT_FALSE(state().LSWUM || state().LSWPS || state().LFARBUS);

    // The neutral boxes write "1" or "0" and the mode again, unchanged.
    page.neutralBox(BW)->click();
    EXPECT_EQ(field("DARST_N_SW"), QStringLiteral("1"));
    EXPECT_TRUE(state().LSWNEUTRAL);
    EXPECT_EQ(field("MODE"), QStringLiteral("RS_PO"));
    // A second click toggles the box back, writing "0" and clearing LSWNEUTRAL.
    page.neutralBox(BW)->click();
    EXPECT_EQ(field("DARST_N_SW"), QStringLiteral("0"));
    EXPECT_FALSE(state().LSWNEUTRAL);
    page.neutralBox(CO)->click();
    EXPECT_EQ(field("DARST_N_F"), QStringLiteral("1"));
    EXPECT_TRUE(state().LFARBNEUTRAL);
    EXPECT_TRUE(editBoxes().isEmpty());
    screenshot(QStringLiteral("flaechenhaft_klicks"));
}

// A record whose MODE is no full area mode gets one on its first click. The unclicked side becomes
// UM for PUNKT, MARKI3 or an empty mode. A two-letter mode such as HA stays as the black-and-white
// code. KO_KO keeps KO even though its buttons never show.
TEST_F(AreaPage, EveryClickLeavesAWellFormedMode) {
    makePageCatalogue({{"01000", "Art der baulichen Nutzung", 0},
                       {"01001", "war ein Punkt", 1, "PUNKT"},
                       {"01002", "war eine Linie", 1, "MARKI3"},
                       {"01003", "ohne Darstellung", 1, ""},
                       {"01004", "halb", 1, "HA"},
                       {"01005", "keine", 1, "KO_KO"}});
    struct Case {
        const char* code;
        AreaSide side; // which button is clicked; neither: the neutral box
        const char* click;
        const char* mode;
    };
    const Case cases[] = {
        {"01001", CO, "HA", "UM_HA"}, {"01001", BW, "HA", "HA_UM"}, {"01002", CO, "HA", "UM_HA"},
        {"01003", CO, "HA", "UM_HA"}, {"01003", BW, "", "UM_UM"},   {"01004", CO, "RS", "HA_RS"},
        {"01005", CO, "FL", "KO_FL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.click);
        auto& page = showPage<WDTAOBJVERWDARSTELLUNG>(QString::fromLatin1(c.code), AreaTab);
        // An empty click text means the side's neutral box is clicked; on an empty MODE this
        // writes UM_UM.
        if (*c.click == '\0') {
            page.neutralBox(c.side)->click();
        } else {
            page.codeButton(c.side, QString::fromLatin1(c.click))->click();
        }
        EXPECT_EQ(field("MODE"), QString::fromLatin1(c.mode));
        EXPECT_TRUE(tessarin::editor::isAreaMode(field("MODE")));
        // The buttons show what was written.
        const QString written = field("MODE");
        // A MODE such as HA_RS splits at fixed positions: characters 0 and 1 hold the
        // black-and-white code, characters 3 and 4 the colour code.
        EXPECT_EQ(page.code(BW), written.left(2));
        EXPECT_EQ(page.code(CO), written.mid(3, 2));
        // Leaving the changed record asks whether to save. Answering No leaves the table as
        // stored, so the next case reads the unchanged record.
        messages->queueAnswer(QMessageBox::No);
        editor->selectCode(QStringLiteral("01000"));
    }
}

// Only a designation with area topology may be edited: chapter 01000, group 01100 and the other
// two codes leave every control disabled, while 01001 enables them.
TEST_F(AreaPage, OnlyAnAreaCanBeEdited) {
    installCatalogue();
    struct Case {
        const char* code;
        bool editable;
    };
    for (const Case& c : {Case{"01000", false}, Case{"01100", false}, Case{"01001", true},
                          Case{"03004", false}, Case{"02001", false}}) {
        SCOPED_TRACE(c.code);
        auto& page = showPage<WDTAOBJVERWDARSTELLUNG>(QString::fromLatin1(c.code), AreaTab);
        periodicCheck();
        screenshot(QStringLiteral("flaechenhaft_") + QString::fromLatin1(c.code));
        EXPECT_EQ(page.ALLCONTROLSDISABLED(), !c.editable);
        EXPECT_EQ(page.codeButton(BW, QStringLiteral("HA"))->isEnabled(), c.editable);
    }
    // "keine" cannot be chosen: its buttons never show.
    auto& page = showPage<WDTAOBJVERWDARSTELLUNG>(QStringLiteral("01001"), AreaTab);
    EXPECT_TRUE(page.codeButton(BW, QStringLiteral("KO"))->isHidden());
    EXPECT_TRUE(page.codeButton(CO, QStringLiteral("KO"))->isHidden());
}

// Filled by keepDebugLine while that handler is installed; cleared before each use.
QStringList debugLines;

// Keeps only debug messages, each prefixed by its category name and a space. Every other message
// type is dropped and is not passed on to another handler.
void keepDebugLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtDebugMsg) {
        debugLines << QString::fromLatin1(context.category) + QLatin1Char(' ') + text;
    }
}

TEST_F(AreaPage, ItsCreationIsNotedInTheDevelopersLogOnly) {
    makeSmallCatalogue();
    // Debug output of tessarin.app.debout is enabled only here. The rules are reset afterwards so
    // later tests log as before.
    QLoggingCategory::setFilterRules(QStringLiteral("tessarin.app.debout.debug=true"));
    debugLines.clear();
    // The handler is installed only around open() and the previous one is restored, so only the
    // lines logged while creating the editor are caught.
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);
    open();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // Accepts the name with or without quotes, since qDebug quotes a QString but not a plain
    // string literal.
    EXPECT_TRUE(debugLines.contains(QStringLiteral("tessarin.app.debout \"wdtaObjVerwDarstellung\"")) ||
                debugLines.contains(QStringLiteral("tessarin.app.debout wdtaObjVerwDarstellung")))
        << debugLines.join(QLatin1Char('\n')).toStdString();
    // Any message box raised while opening fails the test and reports its caption and text.
    for (const tessarin::gui::MessageBoxRequest& box : messages->boxes()) {
        ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
    }
}

} // namespace

} // namespace tessarin::editor
