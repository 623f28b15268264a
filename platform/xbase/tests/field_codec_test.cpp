#include "support/german_number_format.h"
#include "xbase/field_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace tessarin::xbase {
namespace {

// Numbers are read without the C library where the digits allow; every text
// must still give exactly the double that strtod gives.
TEST(FieldCodecTest, NumbersReadAsTheCLibraryReadsThem) {
    const char* texts[] = {
        "0",
        "-0",
        "  42",
        "+7",
        "-7.25",
        "250000.25",
        "0.1",
        "0,5",
        ".5",
        "5.",
        "00000000123.4500",
        "9007199254740992",      // 2^53
        "9007199254740993",      // one past what a double holds
        "-12345678901234567890", // more digits than fit an integer
        "1.0000000000000000000000001",
        "0.00000000000000000000001", // more decimals than exact powers of ten
        "123456789.123456789",
        "99999999999.99",
    };
    for (const char* text : texts) {
        std::string cleaned = text;
        for (char& c : cleaned)
            if (c == ',')
                c = '.';
        const double expected = std::strtod(cleaned.c_str(), nullptr);
        const double got = decodeNumber(text);
        EXPECT_EQ(got, expected) << text;
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
    }
    // Anything that is not a number reads as 0.
    for (const char* text : {"", "   ", "***", "1 2", "1.2.3", "-", "12a", "1-"})
        EXPECT_EQ(decodeNumber(text), 0) << text;
}

// A program on a German desktop runs with the decimal comma in LC_NUMERIC;
// the files it reads and writes keep their points.
TEST(FieldCodecTest, NumbersInFilesDoNotFollowTheDesktopsNumberFormat) {
    const tessarin::testing::GermanNumberFormat german;
    ASSERT_TRUE(german.active()) << "the locale de_DE.UTF-8 is not installed";
    EXPECT_EQ(decodeNumber("123456789.123456789"), 123456789.123456789);
    EXPECT_EQ(decodeNumber("-0.00000000000000000000001"), -1e-23);
    EXPECT_EQ(decodeNumber("+1.0000000000000000000000001"), 1.0);
}

// The written digits are those of the value rounded to the decimals, right
// aligned; what does not fit the width becomes asterisks.
TEST(FieldCodecTest, NumbersAreWrittenRoundedAndRightAligned) {
    struct Case {
        double value;
        int width;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0, 4, 2, "0.00"},
        {-0.0, 5, 1, "  0.0"},
        {-0.001, 5, 2, " 0.00"},
        {5, 1, 0, "5"},
        {0.5, 3, 0, "  1"},
        {-123456789.125, 14, 2, " -123456789.13"},
        {123456789012345.0, 15, 0, "123456789012345"},
        {-99999999.99, 12, 2, "-99999999.99"},
        {1e19, 20, 0, "********************"},
        {1.5, 3, 3, "***"},
        {std::nan(""), 3, 0, "***"},
        {0.07, 6, 4, "0.0700"},
        {0.285, 4, 2, "0.29"},   // really 0.28499999999999998
        {1.005, 4, 2, "1.01"},   // really 1.00499999999999989
        {-2.675, 5, 2, "-2.68"}, // really -2.67499999999999982
        {47756621859766.0, 16, 1, "47756621859766.0"},
        {47756621859766.04, 16, 1, "47756621859766.0"},
        {4503599627370497.0, 16, 0, "4503599627370497"},
        {9999999999999999999.0, 20, 0, "********************"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.width, c.decimals), c.text) << c.value;
    EXPECT_EQ(formatNumber(1, 0, 0), "");

    // Decimal fractions with few digits print as the C library prints them.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(random() % 5);
        const auto digits = static_cast<std::int64_t>(random() % 2000000000000ull) - 1000000000000ll;
        const double value = double(digits) / std::pow(10.0, decimals);
        char expected[40];
        std::snprintf(expected, sizeof expected, "%20.*f", decimals, value);
        const std::string written = formatNumber(value, 20, decimals);
        ASSERT_EQ(written, expected) << digits << " / 10^" << decimals;
        ASSERT_EQ(decodeNumber(written), value) << written;
    }
}

// A value written with fewer decimals than it has is rounded half away from
// zero on its decimal digits, whatever its size, not on its binary neighbour.
TEST(FieldCodecTest, NumbersAreRoundedOnTheirDecimalDigits) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        const int significant = 1 + int(random() % 15);
        std::int64_t digits = 1 + std::int64_t(random() % 9);
        for (int d = 1; d < significant; ++d)
            digits = digits * 10 + std::int64_t(random() % 10);
        if (random() % 4 == 0) // a last digit of 5 sits exactly on the half
            digits = digits / 10 * 10 + 5;
        const int fraction = 1 + int(random() % std::min(significant, 8));
        const int decimals = int(random() % fraction);
        const double value = double(digits) / std::pow(10.0, fraction);

        std::int64_t drop = 1;
        for (int d = decimals; d < fraction; ++d)
            drop *= 10;
        const std::int64_t kept = digits / drop + (digits % drop >= drop / 2 ? 1 : 0);
        std::string number = std::to_string(kept);
        if (decimals > 0) {
            number.insert(0, std::size_t(std::max(0, decimals + 1 - int(number.size()))), '0');
            number.insert(number.size() - std::size_t(decimals), ".");
        }
        const auto padded = [](const std::string& text) {
            return std::string(22 - text.size(), ' ') + text;
        };
        ASSERT_EQ(formatNumber(value, 22, decimals), padded(number)) << digits << " / 10^" << fraction;
        ASSERT_EQ(formatNumber(-value, 22, decimals), padded(kept == 0 ? number : "-" + number))
            << "-" << digits << " / 10^" << fraction;
    }
}

TEST(FieldCodecTest, FieldsAreEncodedInPlace) {
    char out[10];
    const FieldInfo name{"NAME", 'C', 6, 0};
    ASSERT_TRUE(encodeField(name, Value("ab"), out));
    EXPECT_EQ(std::string(out, 6), "ab    ");
    ASSERT_TRUE(encodeField(name, Value("Straße"), out));
    EXPECT_EQ(std::string(out, 6), "Stra\xDF"
                                   "e");

    const FieldInfo date{"DATUM", 'D', 8, 0};
    const struct {
        Value value;
        const char* stored;
    } dates[] = {
        {Value(*XDate::fromYmd(1, 1, 1)), "00010101"},
        {Value(*XDate::fromYmd(2024, 2, 29)), "20240229"},
        {Value(*XDate::fromYmd(9999, 12, 31)), "99991231"},
        {Value(XDate()), "        "},
    };
    for (const auto& d : dates) {
        ASSERT_TRUE(encodeField(date, d.value, out));
        EXPECT_EQ(std::string(out, 8), d.stored);
        EXPECT_EQ(decodeField(date, std::string_view(out, 8)).date(), d.value.date());
    }
    EXPECT_FALSE(encodeField(date, Value(3), out));
}

// A text is counted in the Windows-1252 bytes its field holds, one per
// letter; blanks at its end do not count, as the field is filled up with
// them. A longer text is refused naming its length and the limit, and the
// field keeps its bytes: nothing is cut to fit. A memo field has no limit.
TEST(FieldCodecTest, TextLongerThanItsFieldIsRefusedNotCut) {
    const FieldInfo name{"NAME", 'C', 6, 0};
    const struct {
        const char* text;
        const char* stored; // nullptr: refused
        int length;
    } cases[] = {
        {"abcdef", "abcdef", 6},
        {"abcdef   ", "abcdef", 6},
        {"ÄÖÜäöß", "\xC4\xD6\xDC\xE4\xF6\xDF", 6},
        {"Straße  ",
         "Stra\xDF"
         "e",
         6},
        {"abcdefg", nullptr, 7},
        {"abcdefg  ", nullptr, 7},
        {"abcdeÄx", nullptr, 7},
        {"ÄÖÜäöüß", nullptr, 7},
        {"a b c d e", nullptr, 9},
        {"Ende x€", nullptr, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char out[6];
        std::fill(std::begin(out), std::end(out), '#');
        const Status encoded = encodeField(name, Value(c.text), out);
        EXPECT_EQ(bool(checkStorableText(name, c.text)), c.stored != nullptr);
        if (c.stored != nullptr) {
            ASSERT_TRUE(encoded) << encoded.message();
            EXPECT_EQ(std::string(out, 6), c.stored);
            continue;
        }
        EXPECT_FALSE(encoded);
        const std::string refusal = "Der Wert für das Feld NAME ist " + std::to_string(c.length) +
                                    " Zeichen lang; das Feld fasst höchstens 6 Zeichen.";
        EXPECT_EQ(encoded.message(), refusal);
        EXPECT_EQ(checkStorableText(name, c.text).message(), refusal);
        EXPECT_EQ(std::string(out, 6), "######");
    }
    EXPECT_TRUE(checkStorableText(FieldInfo{"TEXT", 'M', 10, 0}, std::string(300, 'x')));
}

} // namespace
} // namespace tessarin::xbase
