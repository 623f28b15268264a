/*
 * Checks the registry helpers RegistryReadInt, RegistryReadString and RegistryWrite against a
 * PrivateRegistry that each test creates for itself, so values never carry over between tests.
 * Each test writes or reads under one key of the current user's root through the registry's store.
 * It then compares what the helper answers, including missing values, values of the wrong type and
 * names that differ only in case.
 */
#include "fennick/registry_functions.h"
#include "support/private_registry.h"

#include <gtest/gtest.h>

namespace tessarin::fennick {

using namespace tessarin::win;
using tessarin::testing::PrivateRegistry;

namespace {

// Key shared by all three tests; the write test adds the subkey Neu below it.
const QString kFenster = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Fenster");

TEST(RegistryFunctions, ReadIntTakesNumbersAndTextsOfDigits) {
    PrivateRegistry registry;
    auto store = registry.store();
    // A DWORD with all bits set reads as -1, so the 32 bits are taken as a signed int. A text is
    // read by its leading number after blanks. A text without a number, a number too large for an
    // int, or a binary value reads as 0.
    const struct {
        const char* name;
        RegistryValue value;
        int expected;
    } cases[] = {
        {"dword", RegistryValue::dword(3), 3},
        {"dword all bits", RegistryValue::dword(0xffffffffu), -1},
        {"digits", RegistryValue::string(QStringLiteral("2")), 2},
        {"digits with blanks", RegistryValue::string(QStringLiteral(" 17 ")), 17},
        {"negative", RegistryValue::string(QStringLiteral("-40")), -40},
        {"leading number", RegistryValue::string(QStringLiteral("12 Monate")), 12},
        {"no digits", RegistryValue::string(QStringLiteral("ja")), 0},
        {"empty text", RegistryValue::string(QString()), 0},
        {"too large", RegistryValue::string(QStringLiteral("99999999999")), 0},
        {"binary", RegistryValue::binary(QByteArray("\x01", 1)), 0},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // setValue answers 0 on success; each case writes its own value name in the same key, so
        // the earlier cases stay stored.
        ASSERT_EQ(store.setValue(RootCurrentUser, kFenster, name, c.value), 0);
        EXPECT_EQ(RegistryReadInt(CU, kFenster, name), c.expected) << c.name;
    }
    // A missing value and a missing key both read as 0, the same as a text without digits, so the
    // result alone cannot tell them apart.
    EXPECT_EQ(RegistryReadInt(CU, kFenster, QStringLiteral("Fehlt")), 0);
    EXPECT_EQ(RegistryReadInt(CU, kFenster + QStringLiteral("\\Fehlt"), QStringLiteral("digits")), 0);
}

TEST(RegistryFunctions, ReadStringGivesTextsOnly) {
    PrivateRegistry registry;
    auto store = registry.store();
    ASSERT_EQ(store.setValue(RootCurrentUser, kFenster, QStringLiteral("Titel"),
                             RegistryValue::string(QStringLiteral("Größe  "))),
              0);
    ASSERT_EQ(store.setValue(RootCurrentUser, kFenster, QStringLiteral("Zahl"), RegistryValue::dword(5)), 0);
    // The name is found regardless of case, and the trailing blanks of the text are kept, where
    // the int reader skips blanks.
    EXPECT_EQ(RegistryReadString(CU, kFenster, QStringLiteral("TITEL")), QStringLiteral("Größe  "));
    // A DWORD is not turned into text: the string reader answers an empty string, as it does for a
    // missing value.
    EXPECT_EQ(RegistryReadString(CU, kFenster, QStringLiteral("Zahl")), QString());
    EXPECT_EQ(RegistryReadString(CU, kFenster, QStringLiteral("Fehlt")), QString());
}

TEST(RegistryFunctions, WriteStoresNumbersAndLogicalsAsDwordsAndTextsAsText) {
    PrivateRegistry registry;
    const struct {
        const char* name;
        QVariant value;
        RegistryValue expected;
    } cases[] = {
        {"int", QVariant(640), RegistryValue::dword(640)},
        {"negative", QVariant(-1), RegistryValue::dword(0xffffffffu)},
        {"true", QVariant(true), RegistryValue::dword(1)},
        {"false", QVariant(false), RegistryValue::dword(0)},
        {"double", QVariant(2.0), RegistryValue::dword(2)},
        {"decimals", QVariant(2.7), RegistryValue::dword(2)},
        {"long long", QVariant(qlonglong(70000)), RegistryValue::dword(70000)},
        {"text", QVariant(QStringLiteral("Nord")), RegistryValue::string(QStringLiteral("Nord"))},
        {"text of digits", QVariant(QStringLiteral("1")), RegistryValue::string(QStringLiteral("1"))},
    };
    // The subkey does not exist yet, so the first RegistryWrite has to create it.
    const QString key = kFenster + QStringLiteral("\\Neu");
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        ASSERT_TRUE(RegistryWrite(CU, key, name, c.value)) << c.name;
        RegistryValue stored;
        // The raw value is read back through the store, which checks what was stored rather than
        // what the read helpers make of it.
        ASSERT_EQ(registry.store().queryValue(RootCurrentUser, key, name, stored), 0) << c.name;
        EXPECT_TRUE(stored == c.expected) << c.name;
    }
    // An invalid QVariant is refused and nothing is stored; queryValue answers 2 for the missing
    // value, where 0 means found.
    EXPECT_FALSE(RegistryWrite(CU, key, QStringLiteral("nichts"), QVariant()));
    RegistryValue stored;
    EXPECT_EQ(registry.store().queryValue(RootCurrentUser, key, QStringLiteral("nichts"), stored), 2);
    // The two read functions see what was written, across the case of the names.
    EXPECT_EQ(RegistryReadInt(CU, key.toUpper(), QStringLiteral("TRUE")), 1);
    // The text "1" written above reads back as the number 1.
    EXPECT_EQ(RegistryReadInt(CU, key, QStringLiteral("Text of Digits")), 1);
}

} // namespace

} // namespace tessarin::fennick
