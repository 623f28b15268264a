/*
 * Tests the index colour combo through its ACADCOLOROLE wrapper, along with the palette and dialog
 * behind it. A scripted chooser, installed for a scope, replaces the interactive dialog so that
 * the other-colour row and SETCOLORDIALOG run without a user. userPicks clicks rows in the open
 * list as a user would, which is what separates user choices from selections made by the program.
 */
#include "base/cad_errors.h"
#include "controls/acadcolorole.h"
#include "controls/aci_palette.h"
#include "controls/color_chooser.h"
#include "controls/color_index_dialog.h"
#include "gui/scripted_message_service.h"
#include "testing/widget_assertions.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessarin::controls;

namespace {

// Answers the dialog at once with a chosen index (or cancels) and records
// what the dialog was asked.
class ScriptedChooser : public ColorChooser {
public:
    explicit ScriptedChooser(std::optional<int> answer) : answer_(answer) {}
    // Ignores the layer colour; records current and allowMetaColor so tests can check what the
    // combo passed on.
    std::optional<int> choose(QWidget*, int current, bool allowMetaColor, int) override {
        askedWith = current;
        askedAllowMeta = allowMetaColor;
        return answer_;
    }
    int askedWith = -1;
    bool askedAllowMeta = false;

private:
    std::optional<int> answer_;
};

struct ChooserScope {
    // install answers the chooser it replaces and the destructor puts it back, so a test's chooser
    // never outlives its scope.
    explicit ChooserScope(std::shared_ptr<ColorChooser> chooser) : previous(ColorChooser::install(chooser)) {}
    ~ChooserScope() { ColorChooser::install(previous); }
    std::shared_ptr<ColorChooser> previous;
};

// Picks a row the way a user does: open the list and click the row.
void userPicks(ColorIndexCombo& combo, int row) {
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    // A mouse click in the list viewport rather than a programmatic selection, so the combo treats
    // it as the user's choice.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

TEST(AciPalette, StandardColours) {
    const struct {
        int index;
        QRgb rgb;
    } cases[] = {{1, 0xFF0000},   {2, 0xFFFF00},   {3, 0x00FF00},   {4, 0x00FFFF},   {5, 0x0000FF},
                 {6, 0xFF00FF},   {7, 0xFFFFFF},   {8, 0x808080},   {9, 0xC0C0C0},   {10, 0xFF0000},
                 {11, 0xFF7F7F},  {12, 0xCC0000},  {13, 0xCC6666},  {19, 0x4C2626},  {20, 0xFF3F00},
                 {21, 0xFF9F7F},  {30, 0xFF7F00},  {40, 0xFFBF00},  {50, 0xFFFF00},  {60, 0xBFFF00},
                 {90, 0x00FF00},  {130, 0x00FFFF}, {150, 0x007FFF}, {170, 0x0000FF}, {210, 0xFF00FF},
                 {249, 0x4C262F}, {250, 0x333333}, {255, 0xFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(aciColor(c.index).rgb() & 0xFFFFFF, c.rgb) << c.index;
}

TEST(AcadColorOle, EveryIndexFromZeroTo256PassesUnchanged) {
    ColorIndexCombo combo;
    ACADCOLOROLE wrapper(&combo);
    // 0 and 256 are included, so both meta colours must come back unchanged as well as 1..255.
    for (int index = 0; index <= 256; ++index) {
        wrapper.SETSELCOLORINDEX(qint16(index));
        ASSERT_EQ(wrapper.GETSELCOLORINDEX(), index);
    }
}

TEST(AcadColorOle, AddThenSelectAlsoForListedColours) {
    ColorIndexCombo combo;
    ACADCOLOROLE wrapper(&combo);
    wrapper.ALLOWMETACOLOR(false);
    const int rowsBefore = combo.count();
    // 7 is already a standard row and 123 is added once; repeating both must neither fail nor add
    // rows, so the count grows by exactly one.
    for (const qint16 index : {qint16(7), qint16(123), qint16(7), qint16(123)}) {
        EXPECT_TRUE(wrapper.ADDCOLORINDEX(index));
        wrapper.SETSELCOLORINDEX(index);
        EXPECT_EQ(wrapper.GETSELCOLORINDEX(), index);
        EXPECT_GE(wrapper.GETCOMBOINDEX(index), 0);
    }
    EXPECT_EQ(combo.count(), rowsBefore + 1);
    // Values out of range on either side are refused, and an unlisted colour has no row.
    EXPECT_FALSE(wrapper.ADDCOLORINDEX(257));
    EXPECT_FALSE(wrapper.ADDCOLORINDEX(-1));
    EXPECT_EQ(wrapper.GETCOMBOINDEX(200), -1);
}

TEST(AcadColorOle, MetaColoursAreListedOnlyWhenAllowed) {
    ColorIndexCombo combo;
    ACADCOLOROLE wrapper(&combo);
    EXPECT_TRUE(wrapper.ALLOWMETACOLOR());
    // With meta colours allowed, 256 (VonLayer) is row 0 and 0 is row 1, ahead of the standard
    // colours.
    EXPECT_EQ(wrapper.GETCOMBOINDEX(256), 0);
    EXPECT_EQ(wrapper.GETCOMBOINDEX(0), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("VonLayer"));
    wrapper.ALLOWMETACOLOR(false);
    EXPECT_EQ(wrapper.GETCOMBOINDEX(256), -1);
    EXPECT_EQ(wrapper.GETCOMBOINDEX(0), -1);
}

TEST(AcadColorOle, SelectionChangeFiresOnAUserChoiceOnly) {
    ColorIndexCombo combo;
    ACADCOLOROLE wrapper(&combo);
    QSignalSpy changes(&combo, &ColorIndexCombo::selectionChanged);
    wrapper.ADDCOLORINDEX(42);
    wrapper.SETSELCOLORINDEX(42);
    wrapper.SETSELCOLORINDEX(3);
    // Two programmatic selections, one of them of an added colour, emit nothing.
    EXPECT_EQ(changes.count(), 0);
    userPicks(combo, wrapper.GETCOMBOINDEX(5));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 5);
    EXPECT_EQ(wrapper.GETSELCOLORINDEX(), 5);
}

TEST(AcadColorOle, OtherColourComesFromTheDialog) {
    ColorIndexCombo combo;
    ACADCOLOROLE wrapper(&combo);
    QSignalSpy changes(&combo, &ColorIndexCombo::selectionChanged);
    wrapper.SETSELCOLORINDEX(3);
    {
        auto chooser = std::make_shared<ScriptedChooser>(std::optional<int>(171));
        ChooserScope scope(chooser);
        // The last row is the other-colour entry; the chooser must be asked with the colour
        // selected before it, 3.
        userPicks(combo, combo.count() - 1);
        EXPECT_EQ(chooser->askedWith, 3);
    }
    EXPECT_EQ(wrapper.GETSELCOLORINDEX(), 171);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 171);
    {
        ChooserScope scope(std::make_shared<ScriptedChooser>(std::nullopt));
        // The chooser now cancels.
        userPicks(combo, combo.count() - 1);
    }
    EXPECT_EQ(wrapper.GETSELCOLORINDEX(), 171) << "cancel keeps the colour before";
    EXPECT_EQ(changes.count(), 1);
}

TEST(AcadColorOle, SetColorDialogAnswersTheChoiceByReference) {
    ColorIndexCombo combo;
    ACADCOLOROLE wrapper(&combo);
    auto chooser = std::make_shared<ScriptedChooser>(std::optional<int>(256));
    ChooserScope scope(chooser);
    qint16 color = 12;
    // The chooser answers 256 whatever it is asked; with meta colours allowed the answer is
    // accepted and written back into color.
    EXPECT_TRUE(wrapper.SETCOLORDIALOG(color, true, 7));
    EXPECT_EQ(color, 256);
    EXPECT_TRUE(chooser->askedAllowMeta);
    // Reset so the next check shows that a refused answer leaves color untouched.
    color = 12;
    EXPECT_FALSE(wrapper.SETCOLORDIALOG(color, false, 7)) << "a meta colour when none is allowed";
    EXPECT_EQ(color, 12);
}

TEST(AcadColorOle, CallsOnAGoneControlGoToTheErrorHandler) {
    int errors = 0;
    tessarin::base::ScopedErrorHandler handler([&errors](const tessarin::ipc::AutomationError&) {
        ++errors;
        return QVariant();
    });
    // A wrapper with no control at all: each of the three calls reaches the handler once, and the
    // getter answers -1.
    ACADCOLOROLE wrapper;
    EXPECT_FALSE(wrapper.ADDCOLORINDEX(7));
    wrapper.SETSELCOLORINDEX(7);
    EXPECT_EQ(wrapper.GETSELCOLORINDEX(), -1);
    EXPECT_EQ(errors, 3);
}

TEST(AciPalette, TheColourDialogShowsItsControlsWhole) {
    // Meta colours are allowed so the meta buttons are part of the layout check.
    ColorIndexDialog dialog(12, true, 7);
    dialog.show();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(dialog));
    tessarin::testing::saveScreenshot(dialog, QStringLiteral("farbauswahl"));
    ColorIndexCombo combo;
    combo.resize(combo.sizeHint());
    combo.show();
    combo.showPopup();
    // Runs pending events so the popup is laid out and painted before it is grabbed.
    QCoreApplication::processEvents();
    tessarin::testing::saveScreenshot(*combo.view()->window(), QStringLiteral("farbliste"));
    combo.hidePopup();
}

TEST(AcadColorOle, AboutBoxIsAnInformationBoxOverTheControl) {
    tessarin::gui::ScopedScriptedMessages messages;
    ColorIndexCombo combo;
    // A temporary wrapper is enough; the box must name the combo as its parent.
    ACADCOLOROLE(&combo).ABOUTBOX();
    ASSERT_EQ(messages->boxes().size(), 1);
    const tessarin::gui::MessageBoxRequest& box = messages->boxes().first();
    EXPECT_EQ(box.kind, tessarin::gui::BoxKind::Information);
    EXPECT_EQ(box.caption, QStringLiteral("Farbauswahl"));
    EXPECT_EQ(box.text, QStringLiteral("Farbauswahl nach Farbnummer (1 bis 255, VonLayer, VonBlock)"));
    EXPECT_EQ(box.parent, &combo);
}
