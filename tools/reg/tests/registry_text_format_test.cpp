/*
 * Checks that RegistryTextFormat round-trips keys: it writes a list with every value type and
 * awkward names to text, checks a few exact output lines, reads the text back and compares it key
 * by key and value by value. It also reads hand-written text, and checks that each malformed input
 * fails with a German message that starts with "Zeile N:" and leaves the key list empty. Writing a
 * key path that contains a line break must be refused.
 */
#include "registry_text_format.h"

#include <gtest/gtest.h>

using namespace tessarin::win;
using tessarin::tools::RegistryTextFormat;

namespace {

TEST(RegistryTextFormat, EveryValueSurvivesWritingAndReading) {
    // The keys cover a value on a root with an empty path, a default value with an empty name, a
    // name holding quotes, "=", "#" and a backslash, and a string with escapes and an embedded
    // NUL. They also cover empty string, binary and multi-string data, a list with an empty
    // element, keys without values, and a path with brackets and an umlaut.
    const QList<RegistryKeyData> keys{
        {RootCurrentUser, QString(), {{QStringLiteral("an der Wurzel"), RegistryValue::dword(1)}}},
        {RootCurrentUser,
         QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000"),
         {
             {QString(), RegistryValue::string(QStringLiteral("Vorgabe"))},
             {QStringLiteral("Currentprofile"), RegistryValue::string(QStringLiteral("Standard"))},
             {QStringLiteral("Allgemein-Größe_merken"), RegistryValue::dword(0xffffffffu)},
             {QStringLiteral("Name \"mit\" = und # und \\"),
              RegistryValue::string(QStringLiteral("C:\\VUV\\ \"x\"\n\r\tEnde") + QChar(0) +
                                    QStringLiteral("Rest"))},
             {QStringLiteral("leer"), RegistryValue::string(QString())},
             {QStringLiteral("Pfad"), RegistryValue::expandString(QStringLiteral("%HOME%/VUV"))},
             {QStringLiteral("Bytes"), RegistryValue::binary(QByteArray("\x00\x7f\x80\xff", 4))},
             {QStringLiteral("keine Bytes"), RegistryValue::binary(QByteArray())},
             {QStringLiteral("Liste"),
              RegistryValue::multiString({QStringLiteral("eins"), QString(), QStringLiteral("drei \"3\"")})},
             {QStringLiteral("leere Liste"), RegistryValue::multiString({})},
         }},
        {RootClassesRoot, QStringLiteral("Tessarin2000.Application\\CLSID"), {}},
        {RootLocalMachine, QStringLiteral("SOFTWARE\\Ä [eckig]"), {}},
    };
    QString text;
    QString error;
    ASSERT_TRUE(RegistryTextFormat::write(keys, text, error)) << error.toStdString();
    // Each value is written as `"Name" = TYPE data`. A DWORD is written in decimal, so 0xffffffff
    // appears as 4294967295, and binary data appears as two-digit lowercase hex bytes separated by
    // spaces.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Currentprofile\" = REG_SZ \"Standard\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Allgemein-Größe_merken\" = REG_DWORD 4294967295\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Bytes\" = REG_BINARY 00 7f 80 ff\n")));

    QList<RegistryKeyData> back;
    ASSERT_TRUE(RegistryTextFormat::read(text, back, error)) << error.toStdString() << "\n"
                                                             << text.toStdString();
    // Keys and values are compared by index, so read must keep the order in which write put them.
    ASSERT_EQ(back.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(back[i].root, keys[i].root);
        EXPECT_EQ(back[i].path, keys[i].path);
        ASSERT_EQ(back[i].values.size(), keys[i].values.size()) << keys[i].path.toStdString();
        for (qsizetype j = 0; j < keys[i].values.size(); ++j) {
            EXPECT_EQ(back[i].values[j].name, keys[i].values[j].name);
            // RegistryValue's operator== compares type and data in one step.
            EXPECT_TRUE(back[i].values[j].value == keys[i].values[j].value)
                << keys[i].values[j].name.toStdString();
        }
    }

    // Written by hand: short root names, comments, blank lines, CR LF, hex numbers.
    ASSERT_TRUE(
        RegistryTextFormat::read(QStringLiteral("; Hand\r\n\r\n[hkcu\\A]\r\n  \"x\"=REG_DWORD 0x10\r\n"
                                                "@=reg_sz \"d\"\r\n"),
                                 back, error))
        << error.toStdString();
    // back still held the four keys from the first read, so read must replace the list rather than
    // append to it.
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].root, RootCurrentUser);
    ASSERT_EQ(back[0].values.size(), 2);
    // "0x10" is read as hex: 16.
    EXPECT_EQ(back[0].values[0].value.number, 16u);
    // "@" stands for the default value, whose name is empty.
    EXPECT_TRUE(back[0].values[1].name.isEmpty());
}

// Each text must fail to read. The error only has to start with the expected words, so the message
// may go on, as in the unclosed-text case. 4294967296 is 2^32, one past the largest REG_DWORD.
TEST(RegistryTextFormat, MistakesAreNamedWithTheirLine) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"\"x\" = REG_SZ \"a\"", "Zeile 1: ein Wert vor der ersten Schlüsselzeile"},
        {"[HKEY_NIRGENDS\\A]", "Zeile 1: unbekannter Hauptschlüssel \"HKEY_NIRGENDS\""},
        {"[HKCU\\A", "Zeile 1: eine Schlüsselzeile endet mit ]"},
        {"[HKCU\\A]\n\"x\" = REG_QWORD 1", "Zeile 2: unbekannter Typ \"REG_QWORD\""},
        {"[HKCU\\A]\n# gut\n\"x\" = REG_SZ \"offen", "Zeile 3: ein Text endet ohne schließendes"},
        {"[HKCU\\A]\n\"x\" = REG_SZ \"a\\q\"", "Zeile 2: unbekannte Ersatzfolge \\q"},
        {"[HKCU\\A]\nx = REG_SZ \"a\"", "Zeile 2: der Name muss in Anführungszeichen stehen"},
        {"[HKCU\\A]\n\"x\" REG_SZ \"a\"", "Zeile 2: erwartet: \"Name\" = TYP Daten"},
        {"[HKCU\\A]\n\"x\" = REG_SZ a", "Zeile 2: ein REG_SZ-Wert ist genau ein Text"},
        {"[HKCU\\A]\n\"x\" = REG_DWORD 4294967296", "Zeile 2: ein REG_DWORD-Wert ist eine Zahl"},
        {"[HKCU\\A]\n\"x\" = REG_DWORD zwei", "Zeile 2: ein REG_DWORD-Wert ist eine Zahl"},
        {"[HKCU\\A]\n\"x\" = REG_BINARY 1 2", "Zeile 2: ein REG_BINARY-Wert sind Bytes"},
        {"[HKCU\\A]\n\"x\" = REG_BINARY zz", "Zeile 2: ein REG_BINARY-Wert sind Bytes"},
        {"[HKCU\\A]\n\"x\" = REG_MULTI_SZ \"a\" b", "Zeile 2: ein REG_MULTI_SZ-Wert sind Texte"},
    };
    for (const auto& c : cases) {
        QList<RegistryKeyData> keys;
        QString error;
        EXPECT_FALSE(RegistryTextFormat::read(QString::fromUtf8(c.text), keys, error)) << c.text;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.expected)))
            << c.text << " -> " << error.toStdString();
        // A failed read leaves no partly read keys behind.
        EXPECT_TRUE(keys.isEmpty());
    }
}

// A key line is a single text line, so write refuses a path with a newline and names the line
// break in its error.
TEST(RegistryTextFormat, AKeyNameWithALineBreakIsRefused) {
    QString text;
    QString error;
    EXPECT_FALSE(RegistryTextFormat::write({{RootCurrentUser, QStringLiteral("A\nB"), {}}}, text, error));
    EXPECT_TRUE(error.contains(QStringLiteral("Zeilenumbruch")));
}

} // namespace
