// The angle combo box: the angle lists it fills and what it shows on its own.
#include "editor/styles/winkel_combo.h"

#include <gtest/gtest.h>

namespace tessarin::editor {

TEST(WinkelCombo, FillsAnglesOfTheStepAsThreeCharacterTexts) {
    struct Case {
        int step;
        qsizetype count;
        const char* first;
        const char* second;
        const char* last;
    };
    const Case cases[] = {
        {15, 24, "  0", " 15", "345"},   {30, 12, "  0", " 30", "330"},       {45, 8, "  0", " 45", "315"},
        {1, 360, "  0", "  1", "359"},   {7, 51, "  0", "  7", "350"},        {100, 3, "  0", "100", "200"},
        {360, 1, "  0", nullptr, "  0"}, {400, 0, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const QStringList texts = WINKELCOMBO::angleTexts(c.step);
        ASSERT_EQ(texts.size(), c.count) << c.step;
        if (c.first != nullptr) {
            EXPECT_EQ(texts.first(), QLatin1String(c.first)) << c.step;
            EXPECT_EQ(texts.last(), QLatin1String(c.last)) << c.step;
        }
        if (c.second != nullptr) {
            EXPECT_EQ(texts.at(1), QLatin1String(c.second)) << c.step;
        }
        for (const QString& text : texts) {
            EXPECT_EQ(text.size(), 3) << c.step << " " << text.toStdString();
        }
    }
    // No step, no angles (and no endless list).
    EXPECT_TRUE(WINKELCOMBO::angleTexts(0).isEmpty());
    EXPECT_TRUE(WINKELCOMBO::angleTexts(-15).isEmpty());
}

TEST(WinkelCombo, OnItsOwnOffersThirtyDegreeStepsAndShowsZero) {
    WINKELCOMBO combo;
    EXPECT_EQ(combo.count(), 12);
    EXPECT_EQ(combo.currentText(), QStringLiteral("  0"));
    EXPECT_TRUE(combo.isEditable());

    combo.FILLWINKEL(15);
    EXPECT_EQ(combo.count(), 24);
    EXPECT_EQ(combo.itemText(23), QStringLiteral("345"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("  0"));

    // An angle typed by hand stands as typed and does not join the list.
    combo.setEditText(QStringLiteral("12.5"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("12.5"));
    EXPECT_EQ(combo.count(), 24);
}

} // namespace tessarin::editor
