// The edge-polyline page over the installed catalogue: which side can be
// edited, the hidden inside/outside choice, and the values it shares with
// the offset-polyline page.
#include "editor/pages/wdta_obj_verw_darstrspoly.h"
#include "editor/pages/wdta_obj_verw_vp.h"
#include "installed_catalogue_fixture.h"

#include <QRadioButton>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// Controls of the black-and-white side. Its width field is RS_PW_2, while the colour side's width
// field is RS_PW_1.
const QStringList edgeBlackAndWhite{"FTABSTANDSW", "FTIDEALSW", "FTLBREITESW", "FTLINIESW",   "FTLTYPSW",
                                    "FTRSSW",      "PBLTYPSW",  "RBGSW",       "RDBAUSSENSW", "RDBINNENSW",
                                    "RSPOLYLT",    "RS_EINH",   "RS_PW_2",     "RS_VSZ"};
const QStringList edgeColour{"FTABSTAND_F", "FTIDEAL_F", "FTLBREITE_F", "FTLINIE_F",   "FTLTYP_F",
                             "FTRS_F",      "PBLTYP_F",  "RBG_F",       "RDBAUSSEN_F", "RDBINNEN_F",
                             "RSPOLYLT_F",  "RS_EINH_F", "RS_PW_1",     "RS_VSZ_F"};
// Controls expected to be hidden: the inside/outside radio buttons and the line-type controls of
// both sides, plus CHKDUMMY.
const QStringList hidden{"CHKDUMMY",   "FTLTYPSW", "FTLTYP_F",    "FTRSSW",      "FTRS_F",
                         "PBLTYPSW",   "PBLTYP_F", "RDBAUSSENSW", "RDBAUSSEN_F", "RDBINNENSW",
                         "RDBINNEN_F", "RSPOLYLT", "RSPOLYLT_F"};

class EdgePolylinePage : public InstalledCatalogueTest {
protected:
    // Names of the checked radio buttons, sorted so the result does not depend on the order
    // findChildren returns.
    static QStringList checked(const QWidget& page) {
        QStringList names;
        for (const QRadioButton* button : page.findChildren<QRadioButton*>()) {
            if (button->isChecked()) {
                names << button->objectName();
            }
        }
        names.sort();
        return names;
    }
};

// Each row gives a code, the MODE to store first (null keeps the record as installed) and whether
// the black-and-white and colour sides are editable. PS_FL opens black-and-white only. A line with
// PS_PS, a group or a chapter opens neither side. The repeated 01101 row checks that enabling
// recovers after the chapter.
TEST_F(EdgePolylinePage, ASideIsEditableOnlyWhenAnAreaDrawsItsEdgeWithPolylineSections) {
    checkEnabling<WDTAOBJVERWDARSTRSPOLY>(EdgePolylineTab,
                                          {
                                              {"01101", "PS_FL", true, false},
                                              {"01102", "RS_PS", false, true},
                                              {"01103", "PS_PS", true, true},
                                              {"01201", nullptr, false, false}, // HA_FL
                                              {"03004", "PS_PS", false, false}, // a line
                                              {"01100", nullptr, false, false}, // a group heading
                                              {"01000", nullptr, false, false}, // a chapter: nothing at all
                                              {"01101", "PS_FL", true, false},  // its side again after it
                                          },
                                          edgeBlackAndWhite, edgeColour);
}

TEST_F(EdgePolylinePage, HidesTheSideOfTheEdgeAndTheLineType) {
    open();
    EXPECT_EQ(hiddenControls(showPage<WDTAOBJVERWDARSTRSPOLY>(EdgePolylineTab)), hidden);
}

TEST_F(EdgePolylinePage, TheSideOfTheEdgeIsShownWithoutWritingAndWrittenOnAClick) {
    changeRecord("01101", {{"MODE", "PS_PS"}, {"RSPOLYRI", "A"}, {"RSPOLYRI_F", "I"}});
    changeRecord("01102", {{"MODE", "PS_PS"}});
    open();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWDARSTRSPOLY>(EdgePolylineTab);
    EXPECT_EQ(checked(page), (QStringList{"RDBAUSSENSW", "RDBINNEN_F"}));
    // A record without a side checks neither, and showing writes nothing.
    editor->selectCode("01102");
    EXPECT_EQ(checked(page), QStringList());
    EXPECT_FALSE(editor->SERVER()->Changed());
    EXPECT_FALSE(editor->Changed());
    EXPECT_EQ(stored("01102", "RSPOLYRI"), QString());

    page.ensurePolished();
    struct Click {
        const char* button;
        const char* field;
        const char* value;
    };
    for (const Click& c : {Click{"RDBINNENSW", "RSPOLYRI", "I"}, Click{"RDBAUSSENSW", "RSPOLYRI", "A"},
                           Click{"RDBAUSSENSW", "RSPOLYRI", "A"}, Click{"RDBAUSSEN_F", "RSPOLYRI_F", "A"},
                           Click{"RDBINNEN_F", "RSPOLYRI_F", "I"}}) {
        SCOPED_TRACE(c.button);
        control<QRadioButton>(page, c.button)->click();
        EXPECT_EQ(editor->SERVER()->FieldGet(c.field).toString(), QString::fromLatin1(c.value));
    }
    editor->PBSAVE();
    EXPECT_EQ(stored("01102", "RSPOLYRI"), QStringLiteral("A"));
    EXPECT_EQ(stored("01102", "RSPOLYRI_F"), QStringLiteral("I"));
    EXPECT_TRUE(messages->boxes().isEmpty()) << messages->boxes().first().caption.toStdString() << ": "
                                             << messages->boxes().first().text.toStdString();
}

TEST_F(EdgePolylinePage, DistanceLengthAndWidthAreTheFieldsTheOtherPagesShow) {
    changeRecord("01101", {{"MODE", "PS_PS"}});
    open();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWDARSTRSPOLY>(EdgePolylineTab);
    // As installed, from the field's default.
    EXPECT_EQ(control<QLineEdit>(page, "RS_EINH")->text().trimmed(), QStringLiteral("2"));
    // Typed and left, as the user moves from field to field.
    for (const auto& [name, text] : {std::pair{"RS_VSZ", "-0.5"}, std::pair{"RS_EINH_F", "4"},
                                     std::pair{"RS_PW_2", "0.35"}, std::pair{"RS_PW_1", "0.5"}}) {
        // setText alone does not end the edit; emitting editingFinished stands for leaving the
        // field.
        auto* edit = control<QLineEdit>(page, name);
        type(edit, QString::fromLatin1(text));
        emit edit->editingFinished();
    }

    // The offset-polyline page shows the same widths, side by side.
    auto& offset = showPage<WDTAOBJVERWVP>(OffsetPolylineTab);
    // The offset page reads the same RS_PW_2 and RS_PW_1 fields, so widths typed here show there
    // before saving.
    EXPECT_EQ(control<QLineEdit>(offset, "RS_PW_2")->text().trimmed(), QStringLiteral("0.35"));
    EXPECT_EQ(control<QLineEdit>(offset, "RS_PW_1")->text().trimmed(), QStringLiteral("0.5"));
    editor->PBSAVE();
    EXPECT_EQ(stored("01101", "RS_VSZ"), QStringLiteral("-0.5"));
    EXPECT_EQ(stored("01101", "RS_EINH_F"), QStringLiteral("4"));
    EXPECT_EQ(stored("01101", "RS_PW_2"), QStringLiteral("0.35"));
    EXPECT_EQ(stored("01101", "RS_PW_1"), QStringLiteral("0.5"));
    // The tooltip explains the sign of RS_VSZ: positive values shift outward and negative ones
    // inward, as the -0.5 typed above does.
    EXPECT_EQ(control<QLineEdit>(page, "RS_VSZ")->toolTip(),
              QStringLiteral("positive Werte = Versatz nach außen, negative Werte = Versatz nach innen"));
}

TEST_F(EdgePolylinePage, ShowingThePagePutsTheFocusIntoTheBlackAndWhiteDistance) {
    // RS_VSZ gets a value, and the editor is shown so the page can take real focus.
    changeRecord("01101", {{"MODE", "PS_FL"}, {"RS_VSZ", "0.5"}});
    open();
    showEditor();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWDARSTRSPOLY>(EdgePolylineTab);
    // Pending events run before the check, so a focus change made while showing the page has taken
    // effect.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->focusWidget(), control(page, "RS_VSZ"));
    screenshot(QStringLiteral("randsignatur_polylinie"));
}

} // namespace

} // namespace tessarin::editor
