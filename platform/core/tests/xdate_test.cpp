/*
 * Tests XDate's two text forms, an eight-digit year-month-day string and a dotted day.month.year
 * string, which must turn into each other. It also covers day arithmetic, the Julian day number,
 * and the blank date that both forms spell with spaces and that sorts before every real date.
 */
#include "core/xdate.h"

#include <gtest/gtest.h>

using namespace tessarin;

TEST(XDate, ParsesAndFormatsBothForms) {
    const auto date = XDate::fromDtos("20240229");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->toDtos(), "20240229");
    EXPECT_EQ(date->toGerman(), "29.02.2024");
    EXPECT_EQ(XDate::fromGerman("29.02.2024"), date);
    EXPECT_EQ(XDate::fromGerman("1.3.2024"), XDate::fromYmd(2024, 3, 1));
    EXPECT_EQ(date->addDays(1).toDtos(), "20240301");
    // 1 January 2000 is Julian day 2451545, a fixed point for the day count.
    EXPECT_EQ(XDate::fromYmd(2000, 1, 1)->julianDay(), 2451545);
}

TEST(XDate, EmptyDate) {
    const XDate empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.toDtos(), "        ");
    EXPECT_EQ(empty.toGerman(), "  .  .    ");
    EXPECT_EQ(XDate::fromDtos("        "), empty);
    EXPECT_EQ(XDate::fromDtos(""), empty);
    EXPECT_EQ(XDate::fromGerman("  .  .    "), empty);
    EXPECT_LT(empty, *XDate::fromYmd(1, 1, 1));
}

TEST(XDate, RejectsInvalidText) {
    // 2023 is no leap year, so 20230229 fails; the others fail on length, letters, month 13 or
    // dashes.
    for (const char* text : {"20230229", "2023131", "abcdefgh", "20231301", "2023-1-01"})
        EXPECT_FALSE(XDate::fromDtos(text)) << text;
    for (const char* text : {"31.04.2023", "1.1.23", "x.1.2023", "01012023"})
        EXPECT_FALSE(XDate::fromGerman(text)) << text;
}
