// Numbers shown to the user: German notation whatever the process's locale.
#include "gui/german_number.h"
#include "support/german_number_format.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tessarin::gui;

// The cases cover thousands points ("21.419,00"), fixed decimals padded with zeros ("0,015000"), a
// minus sign kept on -250.5, and no minus sign when a value rounds to zero: -0.0 with no decimals
// shows "0", and -0.004 to two decimals shows "0,00".
TEST(GermanNumber, CommaPointsAndFixedDecimalsInAnyLocale) {
    struct Case {
        double value;
        int decimals;
        const char* shown;
    };
    const Case cases[] = {
        {21419, 2, "21.419,00"},
        {0.015, 6, "0,015000"},
        {1234567.5, 1, "1.234.567,5"},
        {-250.5, 2, "-250,50"},
        {-0.0, 0, "0"},
        {-0.004, 2, "0,00"},
        {3, 0, "3"},
        {0.02505, 6, "0,025050"},
    };
    // The desktop's locale, C as well as English, changes nothing.
    const QLocale previous;
    for (const QLocale& desktop : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // setDefault changes the default locale for the whole process, so each pass formats with a
        // different default locale in force.
        QLocale::setDefault(desktop);
        const tessarin::testing::GermanNumberFormat german;
        for (const Case& c : cases)
            EXPECT_EQ(germanNumber(c.value, c.decimals), QString::fromUtf8(c.shown)) << c.value;
    }
    // Restores the default locale that was in force before, so later tests in the process do not
    // run under the last locale set here.
    QLocale::setDefault(previous);
}

TEST(GermanNumber, KilobytesCarryTheirUnit) {
    // 50036736 bytes divided by 1024 is exactly 48864, shown with a thousands point.
    EXPECT_EQ(germanKilobytes(50036736), QStringLiteral("48.864 KB"));
    // 1023 bytes shows 0 KB, not 1 KB, so a remainder below one kilobyte is dropped rather than
    // rounded up.
    EXPECT_EQ(germanKilobytes(1023), QStringLiteral("0 KB"));
}
