/*
 * Checks how Clipper-style NTX keys are encoded. encodeNtxKey blank-pads or truncates character
 * keys to the key size, writes numbers as fixed-width text whose byte order follows numeric order,
 * writes dates as eight digits or eight blanks, and writes logicals as T or F. encodeNtxSeekKey
 * only truncates character values, which leaves a prefix for partial seeks. ntxNumberText gives
 * right-aligned text that turns to asterisks when a number does not fit.
 */
#include "support/german_number_format.h"
#include "xbase/ntx_key_codec.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::xbase;

TEST(NtxKeyCodec, NumbersAreStoredAsTextThatSortsLikeTheNumbers) {
    struct Case {
        double value;
        int size;
        int decimals;
        const char* stored;
    };
    // Positive numbers get leading zeros in place of blanks. -0.0 and -0.004 (which rounds to zero
    // at two decimals) both encode as plain zero. 123456789 needs nine digits, so at width 8 it
    // becomes eight asterisks.
    const Case cases[] = {
        {123, 6, 0, "000123"},        {-9994, 6, 0, ",,###("},
        {0, 6, 0, "000000"},          {-0.0, 6, 0, "000000"},
        {1.5, 6, 2, "001.50"},        {-1.5, 6, 2, ",,+.',"},
        {12345678, 8, 0, "12345678"}, {123456789, 8, 0, "********"},
        {-0.004, 6, 2, "000.00"},     {7, 3, 0, "007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodeNtxKey(c.value, c.size, c.decimals), c.stored) << c.value;
    // "  -1.50": the blanks and the sign become '0', then every digit d chr(0x2C - d).
    EXPECT_EQ(encodeNtxKey(-1.5, 7, 2), ",,,+.',");
}

TEST(NtxKeyCodec, KeysKeepTheirPointUnderAGermanNumberFormat) {
    const tessarin::testing::GermanNumberFormat german;
    // Fails rather than skips when the locale is missing, so the point check cannot pass
    // unexercised.
    ASSERT_TRUE(german.active()) << "the locale de_DE.UTF-8 is not installed";
    EXPECT_EQ(encodeNtxKey(1.5, 6, 2), "001.50");
    EXPECT_EQ(ntxNumberText(-1.25, 7, 2), "  -1.25");
}

// Each neighbour must compare strictly lower byte by byte, including across the step from -0.5 to
// 0.
TEST(NtxKeyCodec, NegativeNumbersSortBelowPositiveOnesAndAmongThemselves) {
    const double values[] = {-1000, -999.5, -12, -1, -0.5, 0, 0.25, 1, 12, 999.5};
    for (std::size_t i = 1; i < std::size(values); ++i)
        EXPECT_LT(encodeNtxKey(values[i - 1], 8, 2), encodeNtxKey(values[i], 8, 2))
            << values[i - 1] << " < " << values[i];
}

TEST(NtxKeyCodec, CharacterDateAndLogicalKeys) {
    EXPECT_EQ(encodeNtxKey(std::string("ABC"), 6, 0), "ABC   ");
    EXPECT_EQ(encodeNtxKey(std::string("ABCDEFGH"), 6, 0), "ABCDEF");
    EXPECT_EQ(encodeNtxSeekKey(std::string("AB"), 6, 0), "AB");
    EXPECT_EQ(encodeNtxSeekKey(std::string("ABCDEFGH"), 6, 0), "ABCDEF");
    EXPECT_EQ(encodeNtxKey(*XDate::fromYmd(2000, 1, 5), 8, 0), "20000105");
    EXPECT_EQ(encodeNtxKey(XDate(), 8, 0), "        ");
    EXPECT_EQ(encodeNtxSeekKey(XDate(), 8, 0), "        ");
    EXPECT_EQ(encodeNtxKey(true, 1, 0), "T");
    EXPECT_EQ(encodeNtxKey(false, 1, 0), "F");
    // A numeric seek key is padded to full width like a stored key, unlike a character seek key.
    EXPECT_EQ(encodeNtxSeekKey(42.0, 5, 0), "00042");
}

TEST(NtxKeyCodec, StrTextMarksNumbersThatDoNotFit) {
    EXPECT_EQ(ntxNumberText(12, 8, 0), "      12");
    EXPECT_EQ(ntxNumberText(-3, 6, 0), "    -3");
    EXPECT_EQ(ntxNumberText(1e12, 6, 0), "******");
}
