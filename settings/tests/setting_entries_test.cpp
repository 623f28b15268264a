// Every setting the program declares reads its default while nothing is
// stored and gives back what it stored, in the type its readers expect, at
// the place the readers of other programs and older versions look.
#include "settings/extras_values.h"
#include "settings/program_settings.h"

#include "support/private_registry.h"
#include "utility/ini_filespec.h"
#include "win/profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessarin::settings;
using tessarin::win::RegistryValue;

namespace {

template <class T> struct RegistryCase {
    RegistrySetting<T> setting;
    T stored; // differs from the default
};

// `line` is the exact text that is expected in the file: the part after "=" is compared with a
// profile read, and the whole line is looked for in the raw bytes.
template <class T> struct IniCase {
    tessarin::utility::IniSetting<T> setting;
    T stored;
    const char* line; // as the file holds it
};

// Texts are kept as REG_SZ, numbers as REG_DWORD.
RegistryValue asStored(const QString& text) {
    return RegistryValue::string(text);
}
RegistryValue asStored(int number) {
    // The cast wraps a negative number, so -1 would be compared as 0xFFFFFFFF; every case here
    // uses a number of zero or more.
    return RegistryValue::dword(std::uint32_t(number));
}

class SettingEntriesTest : public ::testing::Test {
protected:
    RegistryValue storedValue(const QString& key, const QString& name) const {
        RegistryValue value;
        registry.store().queryValue(tessarin::win::RootCurrentUser, key, name, value);
        return value;
    }

    // The array reference lets the compiler deduce N. Each default is checked before that case
    // writes anything, so a case that shares its key and name with an earlier one would fail its
    // default check.
    template <class T, std::size_t N> void expectDefaultAndRoundTrip(const RegistryCase<T> (&cases)[N]) {
        for (const auto& [setting, stored] : cases) {
            const std::string name = setting.name().toStdString();
            EXPECT_EQ(setting.value(), setting.defaultValue()) << name;
            EXPECT_NE(stored, setting.defaultValue()) << name;
            // Stops at the first failed write, since the checks that follow would only repeat that
            // failure.
            ASSERT_TRUE(setting.setValue(stored)) << name;
            EXPECT_EQ(setting.value(), stored) << name;
            // Compares the type as well as the content, so a text written as a DWORD, or a number
            // written as text, fails here.
            EXPECT_EQ(storedValue(setting.key(), setting.name()), asStored(stored)) << name;
        }
    }

    // A fresh private registry for each test, because gtest builds a new fixture for every test.
    tessarin::testing::PrivateRegistry registry;
    QTemporaryDir folder;
};

TEST_F(SettingEntriesTest, RegistryTextsReadTheirDefaultAndRoundTripAsRegSz) {
    // `named` gives separate entries of one family, such as recent projects "1" and "5".
    // `kQuickZoom` stores "0" because its default is "1".
    const RegistryCase<QString> cases[] = {
        {kEditFontChoice, QStringLiteral("3")},
        {kEditFont, QStringLiteral("Arial|10|400|0|0|0")},
        {kPrototyp, QStringLiteral("/srv/SYS/Tessarin.DWT")},
        {kProfil, QStringLiteral("Kardune Tessarin")},
        {kRasterprogramm, QStringLiteral("Tessel (CAD Raster PRO)")},
        {kCadRaster, QStringLiteral("/OPT/RASTER/RPRO.ARX")},
        {kCadOverlay, QStringLiteral("/OPT/OVERLAY/OVL.ARX")},
        {kSicad, QStringLiteral("/OPT/SICAD/KONV.EXE")},
        {kRecentProject.named(QStringLiteral("1")), QStringLiteral("NORDSTADT")},
        {kRecentProject.named(QStringLiteral("5")), QStringLiteral("SÜDHANG")},
        {kPageView.named(QStringLiteral("Texte")), QStringLiteral("RB_LISTE")},
        {kPageFileType.named(QStringLiteral("Zeichnungen")), QStringLiteral("*.DWG")},
        {kQuickZoom, QStringLiteral("0")},
    };
    expectDefaultAndRoundTrip(cases);
}

TEST_F(SettingEntriesTest, RegistryNumbersReadTheirDefaultAndRoundTripAsRegDword) {
    const RegistryCase<int> cases[] = {
        {kConfirmClose, 1},   {kKeepSize, 1},     {kConfirmCloseAcad, 1}, {kRasterladen, 1},
        {kWindowX, 40},       {kWindowY, 30},     {kWindowWidth, 1024},   {kWindowHeight, 768},
        {kDrawingPreview, 1}, {kDrawingNotes, 2},
    };
    expectDefaultAndRoundTrip(cases);
}

// Pins the defaults, because a reader that finds no stored value acts on these.
TEST_F(SettingEntriesTest, DefaultsAreWhatTheProgramAssumesOfAMissingValue) {
    // The balance window zooms unless told otherwise; nothing else is on by
    // default.
    EXPECT_EQ(kKeepSize.defaultValue(), 0);
    EXPECT_EQ(kQuickZoom.defaultValue(), QStringLiteral("1"));
    EXPECT_EQ(kConfirmClose.defaultValue(), 0);
    EXPECT_EQ(kConfirmCloseAcad.defaultValue(), 0);
    EXPECT_EQ(kRasterladen.defaultValue(), 0);
}

TEST_F(SettingEntriesTest, IniSettingsReadTheirDefaultAndRoundTrip) {
    const QString file = folder.filePath(QStringLiteral("Kardune.INI"));
    tessarin::utility::IniFileSpec ini(file);
    const IniCase<QString> texts[] = {
        {kIniEditFontChoice, QStringLiteral("2"), "EditFont=2"},
        {kIniPrototyp, QStringLiteral("/srv/SYS/Tessarin.DWT"), "Prototyp=/srv/SYS/Tessarin.DWT"},
        {kIniProfil, QStringLiteral("Kardune Tessarin"), "Profil=Kardune Tessarin"},
        {kCadVersion, QStringLiteral("15"), "ACADVERSION=15"},
        {kLoadMap, QStringLiteral("0"), "LoadMap=0"},
        {kCadFolder, QStringLiteral("/opt/cad"), "AutoCAD=/opt/cad"},
        {kSicadCommand, QStringLiteral("/opt/sicad/konv -q"), "SICAD=/opt/sicad/konv -q"},
    };
    const IniCase<qint64> numbers[] = {
        {kIniConfirmClose, 1, "Beenden_Bestätigen=1"},
        {kIniKeepSize, 1, "Größe_merken=1"},
        {kIniConfirmCloseAcad, 1, "ACADEnde_Bestätigen=1"},
        {kLogging, 1, "Logging=1"},
        {kWelcomeRed, 10, "Red=10"},
        {kWelcomeGreen, 20, "Green=20"},
        {kWelcomeBlue, 30, "Blue=30"},
        {kWelcomeFontRed, 40, "FontRed=40"},
        {kWelcomeFontGreen, 50, "FontGreen=50"},
        {kWelcomeFontBlue, 60, "FontBlue=60"},
        {kNextProjectNumber, 7, "NEU_NUMMER=7"},
    };
    // The lambda is generic, so one body serves both the text cases and the `qint64` cases.
    const auto check = [&](const auto& setting, const auto& stored, const char* line) {
        const std::string name = setting.key().toStdString();
        EXPECT_EQ(setting.value(ini), setting.defaultValue()) << name;
        // Unlike the registry cases, the result of `setValue` is not checked; only the read-back
        // below and the file contents show the write.
        setting.setValue(ini, stored);
        EXPECT_EQ(setting.value(ini), stored) << name;
        EXPECT_EQ(
            tessarin::win::getPrivateProfileString(setting.section(), setting.key(), QString(), 1024, file),
            QString::fromUtf8(line).section(u'=', 1))
            << name;
    };
    for (const auto& [setting, stored, line] : texts)
        check(setting, stored, line);
    for (const auto& [setting, stored, line] : numbers)
        check(setting, stored, line);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is decoded as Latin-1, so lines such as "Größe_merken=1" are found only if the
    // writer stores those letters as single Latin-1 bytes.
    const QString text = QString::fromLatin1(written.readAll());
    // The key's spelling as the readers of older versions expect it.
    for (const auto& entry : texts)
        EXPECT_TRUE(text.contains(QString::fromUtf8(entry.line))) << entry.line;
    for (const auto& entry : numbers)
        EXPECT_TRUE(text.contains(QString::fromUtf8(entry.line))) << entry.line;
}

} // namespace
