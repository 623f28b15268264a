/*
 * Checks the conversions between QVariant and xbase::Value in both directions. It also checks the
 * decoding of stored Windows-1252 text, the handling of empty dates and of whole numbers and
 * date-times, normalizeForField against one field of each type letter, and the mapping of field
 * descriptors to xbase::FieldInfo and back.
 */
#include "harrowin/value_conversion.h"

#include "core/cp1252.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::harrowin;

// An invalid QVariant and both booleans are in the list, so a null value and false each have to
// come back as themselves and not as each other.
TEST(ValueConversion, EveryKindSurvivesTheRoundTrip) {
    const std::vector<QVariant> values = {
        QVariant(),     QVariant(QStringLiteral("Größe à")),
        QVariant(12.5), QVariant(QDate(2000, 1, 1)),
        QVariant(true), QVariant(false),
    };
    for (const QVariant& value : values) {
        // The value's text follows a failure, so the failing entry can be told apart in the
        // output.
        EXPECT_EQ(toVariant(toValue(value)), value) << value.toString().toStdString();
    }
}

TEST(ValueConversion, StoredTextReadsAsTheEngineDecodesIt) {
    // Every byte alone, and within a text, gives what the engine's value of
    // the field gives: Latin-1 but for the Windows-1252 signs at 0x80-0x9F.
    for (int b = 0; b < 256; ++b) {
        // char(b) keeps the byte pattern even where char is signed, so all 256 byte values are
        // tried.
        const std::string byte(1, char(b));
        // Compares two decodings: the direct one, and the one through the UTF-8 that fromCp1252
        // makes, wrapped in an xbase::Value and read back with toVariant.
        EXPECT_EQ(textFromCp1252(byte), toVariant(xbase::Value(fromCp1252(byte))).toString()) << "byte " << b;
    }
    const std::string stored = "Gr\xf6\xdf"
                               "e 5 \x80 \x84Zitat\x93 \x81 \x9f   ";
    EXPECT_EQ(textFromCp1252(stored), QStringLiteral("Größe 5 € „Zitat“ \u0081 Ÿ   "));
    EXPECT_EQ(textFromCp1252(""), QString());
}

// An empty XDate still converts to a QVariant of type QDate, holding a null date, not to an
// invalid QVariant. A null QDate converts back to a date value that reports itself empty.
TEST(ValueConversion, EmptyDateIsANullQDate) {
    const QVariant empty = toVariant(xbase::Value(XDate()));
    EXPECT_EQ(empty.typeId(), QMetaType::QDate);
    EXPECT_TRUE(empty.toDate().isNull());
    EXPECT_TRUE(toValue(QVariant(QDate())).date().isEmpty());
    EXPECT_TRUE(toValue(QVariant(QDate())).isDate());
}

TEST(ValueConversion, WholeNumbersAndDateTimes) {
    EXPECT_TRUE(toValue(QVariant(7)).isNumber());
    // A 13-digit qlonglong lies well below 2^53, so its double must compare exactly equal.
    EXPECT_EQ(toValue(QVariant(qlonglong(1234567890123))).number(), 1234567890123.0);
    // Only the date part of a QDateTime survives; 23:59 on the last day must not roll over to the
    // next day.
    EXPECT_EQ(toQDate(toValue(QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59)))).date()),
              QDate(1999, 12, 31));
}

TEST(ValueConversion, NormalizeForField) {
    // The brace order is name, type letter, width and decimals, as the number cases show: a width
    // of 6 with 2 decimals gives 1.234 -> 1.23.
    const xbase::FieldInfo text{"NAME", 'C', 5, 0};
    const xbase::FieldInfo number{"NR", 'N', 6, 2};
    const xbase::FieldInfo date{"DAY", 'D', 8, 0};
    const xbase::FieldInfo logical{"OK", 'L', 1, 0};
    const xbase::FieldInfo memo{"INFO", 'M', 10, 0};
    struct Case {
        const xbase::FieldInfo* field;
        QVariant in;
        // std::nullopt means normalizeForField refuses the input for that field.
        std::optional<QVariant> out;
    };
    // Text cases: "ab" is padded with spaces to width 5. Trailing spaces are trimmed, and "abcdef
    // " stays six characters long. The decomposed "Cafe" plus a combining accent composes to five
    // characters. A null value gives five spaces, the number 12 becomes "12   ", and a date is
    // refused. Number cases round to 2 decimals, refuse text, and turn a null value into 0.0.
    const std::vector<Case> cases = {
        {&text, QStringLiteral("ab"), QVariant(QStringLiteral("ab   "))},
        // Never cut: a longer text is left for the field's check to refuse.
        {&text, QStringLiteral("abcdefg"), QVariant(QStringLiteral("abcdefg"))},
        {&text, QStringLiteral("abcde   "), QVariant(QStringLiteral("abcde"))},
        {&text, QStringLiteral("abcdef  "), QVariant(QStringLiteral("abcdef"))},
        {&text, QStringLiteral("Cafe\u0301!"), QVariant(QStringLiteral("Café!"))},
        {&text, QVariant(), QVariant(QStringLiteral("     "))},
        {&text, 12, QVariant(QStringLiteral("12   "))},
        {&text, QDate(2000, 1, 1), std::nullopt},
        {&number, 1.234, QVariant(1.23)},
        {&number, 999.99, QVariant(999.99)},
        {&number, 1000.0, std::nullopt}, // "1000.00" is seven characters
        {&number, -99.5, QVariant(-99.5)},
        {&number, QStringLiteral("12"), std::nullopt},
        {&number, QVariant(), QVariant(0.0)},
        {&date, QDate(2024, 2, 29), QVariant(QDate(2024, 2, 29))},
        {&date, QStringLiteral("20240229"), std::nullopt},
        {&date, QVariant(), QVariant(QDate())},
        {&logical, true, QVariant(true)},
        {&logical, 1, std::nullopt},
        {&logical, QVariant(), QVariant(false)},
        {&memo, QStringLiteral("long\ntext"), QVariant(QStringLiteral("long\ntext"))},
        {&memo, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = normalizeForField(*c.field, c.in);
        // An ASSERT, so that when the presence of the two values differs the test stops before
        // *c.out is read below.
        ASSERT_EQ(result.has_value(), c.out.has_value())
            << c.field->name << " <- " << c.in.toString().toStdString();
        if (result) {
            EXPECT_EQ(*result, *c.out) << c.field->name << " <- " << c.in.toString().toStdString();
        }
    }
}

TEST(ValueConversion, FieldDescriptorsRoundTrip) {
    // The name and type are given in lower case on purpose: toFieldInfo upper-cases both, so
    // converting back yields the upper-case spelling and not the input.
    const FieldDescriptor field{QStringLiteral("code_nr"), QStringLiteral("c"), 10, 0};
    const xbase::FieldInfo info = toFieldInfo(field);
    EXPECT_EQ(info.name, "CODE_NR");
    EXPECT_EQ(info.type, 'C');
    EXPECT_EQ(toDescriptor(info), (FieldDescriptor{QStringLiteral("CODE_NR"), QStringLiteral("C"), 10, 0}));
}
