/*
 * Tests RegistrySetting against a private store: which stored types value() accepts for numbers
 * and texts, how named() fills in the value name, and how read() and write() through a Class_HKCU
 * object follow that object's rules instead. The put helper writes raw values of any type into the
 * store to set up each case.
 */
#include "registry/class_hkcu.h"
#include "registry/registry_setting.h"
#include "support/private_registry.h"

#include <gtest/gtest.h>

using namespace tessarin::win;
using tessarin::registry::Class_HKCU;
using tessarin::registry::RegistrySetting;
using tessarin::testing::PrivateRegistry;

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Probe");

class RegistrySettingTest : public ::testing::Test {
protected:
    // A fatal assertion inside a void helper ends only the helper on failure, not the test.
    void put(const QString& name, const RegistryValue& value) {
        ASSERT_EQ(registry.store().setValue(RootCurrentUser, kKey, name, value), 0);
    }
    PrivateRegistry registry;
};

// What a stored value of each type reads as, for a setting whose default
// shows where the value did not count.
TEST_F(RegistrySettingTest, NumbersComeFromDwordsAndFromTheNumberATextBeginsWith) {
    // The default 7 marks each case where the stored value did not count as a number.
    const RegistrySetting<int> number{kKey, QStringLiteral("Zahl"), 7};
    const struct {
        RegistryValue stored;
        int expected;
    } cases[] = {
        {RegistryValue::dword(0), 0},
        {RegistryValue::dword(3), 3},
        {RegistryValue::string(QStringLiteral("12 Monate")), 12},
        {RegistryValue::string(QStringLiteral(" -4")), -4},
        {RegistryValue::expandString(QStringLiteral("5")), 5},
        {RegistryValue::string(QStringLiteral("")), 7},
        {RegistryValue::string(QStringLiteral("ja")), 7},
        {RegistryValue::binary("\x01"), 7},
    };
    EXPECT_EQ(number.value(), 7) << "missing";
    // Each case overwrites the same value, so it sees only its own stored type.
    for (const auto& [stored, expected] : cases) {
        put(number.name(), stored);
        // "12 Monate" gives 12 from its leading digits, and " -4" gives -4 after the blank. "ja",
        // an empty text and binary data give the default.
        EXPECT_EQ(number.value(), expected)
            << typeName(stored.type).toStdString() << " " << stored.text.toStdString();
    }
}

TEST_F(RegistrySettingTest, TextsComeFromRegSzAndRegExpandSzAsStored) {
    const RegistrySetting<QString> text{kKey, QStringLiteral("Text"), QStringLiteral("vorgabe")};
    EXPECT_EQ(text.value(), QStringLiteral("vorgabe"));
    put(text.name(), RegistryValue::expandString(QStringLiteral("%HOME%/a ")));
    EXPECT_EQ(text.value(), QStringLiteral("%HOME%/a "));
    put(text.name(), RegistryValue::dword(1));
    EXPECT_EQ(text.value(), QStringLiteral("vorgabe"));
    put(text.name(), RegistryValue::string(QString()));
    // An empty REG_SZ is a stored text and gives empty, not the default.
    EXPECT_EQ(text.value(), QString()) << "an empty text is stored, not missing";
}

TEST_F(RegistrySettingTest, NamedFillsInThePartOfTheValueName) {
    // The value name "%1" is only a pattern; named() makes each real setting from it.
    const RegistrySetting<QString> place{kKey, QStringLiteral("%1"), {}};
    ASSERT_TRUE(place.named(QStringLiteral("2")).setValue(QStringLiteral("NORDSTADT")));
    EXPECT_EQ(place.named(QStringLiteral("2")).name(), QStringLiteral("2"));
    EXPECT_EQ(place.named(QStringLiteral("2")).value(), QStringLiteral("NORDSTADT"));
    // Place 3 was never written, so the empty default comes back.
    EXPECT_EQ(place.named(QStringLiteral("3")).value(), QString());
    EXPECT_EQ(place.named(QStringLiteral("2")).key(), kKey);
}

// Through a registry object the object's rules hold, and its status tells
// how the call went.
TEST_F(RegistrySettingTest, ThroughARegistryObjectItsRulesAndStatusHold) {
    Class_HKCU hkcu;
    const RegistrySetting<QString> text{kKey, QStringLiteral("Text"), QStringLiteral("vorgabe")};
    const RegistrySetting<int> number{kKey, QStringLiteral("Zahl"), 7};
    // Through the object a missing value reads as empty, not as the setting's default, and leaves
    // a nonzero status.
    EXPECT_EQ(text.read(hkcu), QString());
    EXPECT_NE(hkcu.LastError(), 0);
    EXPECT_EQ(number.read(hkcu), 0);

    EXPECT_EQ(text.write(hkcu, QStringLiteral("Kardune Tessarin  ")), 0);
    EXPECT_EQ(text.read(hkcu), QStringLiteral("Kardune Tessarin"));
    // The store holds the text with its trailing blanks; only the object's read strips them.
    EXPECT_EQ(text.value(), QStringLiteral("Kardune Tessarin  "));
    EXPECT_EQ(number.write(hkcu, 2), 0);
    EXPECT_EQ(number.read(hkcu), 2);
    EXPECT_EQ(hkcu.LastError(), 0);

    put(number.name(), RegistryValue::string(QStringLiteral("3")));
    EXPECT_EQ(number.read(hkcu), 0) << "the object reads numbers of REG_DWORD only";
    EXPECT_EQ(number.value(), 3);
}

} // namespace
