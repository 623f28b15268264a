/*
 * Checks the conversion between UTF-8 and Windows-1252, the search for the first character without
 * a byte and its German refusal, and the fixed upper-case map with the comparison built on it.
 */
#include "core/cp1252.h"

#include <gtest/gtest.h>

using namespace tessarin;

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    // All 256 byte values must survive a round trip through UTF-8 unchanged.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(toCp1252(fromCp1252(byte)), byte) << "byte " << b;
    }
}

TEST(Cp1252, ConvertsGermanTextAndSpecials) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    } cases[] = {
        {"Größe", "Gr\xF6\xDF\x65"},
        {"Übernehmen", "\xDC"
                       "bernehmen"},
        {"€ – „x“", "\x80 \x96 \x84x\x93"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toCp1252(c.utf8), c.cp1252);
        EXPECT_EQ(fromCp1252(c.cp1252), c.utf8);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Each character outside the code page, the four-byte one included, becomes exactly one
    // question mark.
    EXPECT_EQ(toCp1252("a\u4E2Db\U0001F600c"), "a?b?c");
}

// The check that keeps "?" out of the tables: the first character without a
// Windows-1252 byte, and the one sentence that refuses it.
TEST(Cp1252, FindsTheFirstCharacterWithoutAByte) {
    struct Case {
        const char* utf8;
        const char* character;
    } cases[] = {
        {"Łąka Nord", "Ł"},
        {"Wąwóz", "ą"},
        {"Ω-Gebiet", "Ω"},
        {"Park 🌳 und ą", "🌳"},
        {"Große Straße 5", ""},
        {"Café € µ „x“ – Œ ž", ""},
        {"", ""}, // the unassigned bytes
        {"", ""},       // the byte 0x80 is €
        {"Mü"
         "ller",
         ""}, // already Windows-1252
        {"", ""},
    };
    // An empty expected character means every character of the text has a byte.
    for (const auto& c : cases)
        EXPECT_EQ(firstCharacterNotInCp1252(c.utf8), c.character) << c.utf8;
}

TEST(Cp1252, TheRefusalNamesTheCharacterAndItsCodePoint) {
    // The code point is written in hex after "U+", with at least four digits.
    EXPECT_EQ(notInCp1252Message("Der Projektname", "Ł"),
              "Der Projektname enthält das Zeichen „Ł“ (U+0141), das die Tabellen nicht speichern können.");
    EXPECT_EQ(notInCp1252Message("Die Bezeichnung", "🌳"),
              "Die Bezeichnung enthält das Zeichen „🌳“ (U+1F333), das die Tabellen nicht speichern können.");
}

TEST(Cp1252, InvalidUtf8BytesPassThroughAsTheyAre) {
    // Bytes that are not valid UTF-8 are copied as they stand.
    EXPECT_EQ(toCp1252("M\xFC"
                       "ller"),
              "M\xFC"
              "ller");
}

TEST(Cp1252, UpperCaseMapIsFixed) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"größe_merken", "GRÖßE_MERKEN"}, // ß has no upper-case form
        {"àéîõü÷þ", "ÀÉÎÕÜ÷Þ"},           // ÷ is no letter
        {"šœžÿ", "ŠŒŽŸ"},
        {"abc xyz 123", "ABC XYZ 123"},
        {"µ日本", "µ日本"}, // outside the map: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(upperUtf8(c.in), c.out) << c.in;
    // upperCp1252 applies the same map to Windows-1252 bytes directly.
    EXPECT_EQ(upperCp1252(std::string("\xE4\xDF\xFF")), "\xC4\xDF\x9F");
}

TEST(Cp1252, EqualsIgnoreCaseUsesTheMap) {
    EXPECT_TRUE(equalsIgnoreCase("größe_merken", "GRÖßE_MERKEN"));
    EXPECT_TRUE(equalsIgnoreCase("Extras", "EXTRAS"));
    // "ss" is never equal to "ß", so this pair differs.
    EXPECT_FALSE(equalsIgnoreCase("Grösse", "GRÖßE"));
}
