/*
 * Tests IniSetting, which binds a section, a key and a default of one value type, and reads or
 * writes through the IniFileSpec passed to each call. The fixture's INI path points into a fresh
 * temporary folder, so the first reads see a missing file. After that, each step rewrites the
 * whole file with writeBytes.
 */
#include "utility/ini_filespec.h"
#include "utility/ini_setting.h"

#include "support/test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::utility {

using tessarin::testing::writeBytes;

namespace {

class IniSettingTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    IniFileSpec ini{dir.filePath(QStringLiteral("Kardune.INI"))};
    IniSetting<QString> text{QStringLiteral("System"), QStringLiteral("LoadMap"), QStringLiteral("1")};
    IniSetting<qint64> number{QStringLiteral("Start"), QStringLiteral("Red"), 9};
};

// Missing file, missing key and an empty value all give the default; a
// value is read as the INI object reads it.
TEST_F(IniSettingTest, TheDefaultStandsForWhatIsMissingOrEmpty) {
    EXPECT_EQ(text.value(ini), QStringLiteral("1"));
    EXPECT_EQ(number.value(ini), 9);
    writeBytes(ini.FullPath(), "[System]\r\nLoadMap=\r\n[Start]\r\nRed=\r\n");
    EXPECT_EQ(text.value(ini), QStringLiteral("1"));
    EXPECT_EQ(number.value(ini), 9);
    // Section and key match without regard to case, and blanks around the value are dropped.
    // "12abc" reads as 12, taken from its leading digits.
    writeBytes(ini.FullPath(), "[system]\r\nloadmap = 0  \r\n[START]\r\nRED=12abc\r\n");
    EXPECT_EQ(text.value(ini), QStringLiteral("0"));
    EXPECT_EQ(number.value(ini), 12);
    writeBytes(ini.FullPath(), "[Start]\r\nRed=rot\r\n");
    EXPECT_EQ(number.value(ini), 0) << "a value without digits is 0, as the INI object reads it";
}

TEST_F(IniSettingTest, WritesRoundTripUnderItsSectionAndKey) {
    text.setValue(ini, QStringLiteral("0"));
    // A negative number is written with its minus sign and reads back as "-3" through the INI
    // object.
    number.setValue(ini, -3);
    EXPECT_EQ(text.value(ini), QStringLiteral("0"));
    EXPECT_EQ(ini.GetString(QStringLiteral("System"), QStringLiteral("LoadMap")), QStringLiteral("0"));
    EXPECT_EQ(ini.GetString(QStringLiteral("Start"), QStringLiteral("Red")), QStringLiteral("-3"));
}

} // namespace

} // namespace tessarin::utility
