/*
 * Tests the registry classes against a private test store. The cases cover how subkeys are
 * normalised and joined with the working subkey, which roots an object accepts, and what reads
 * give and leave in LastError. They also cover how names match without regard to case, how keys
 * are created and deleted, and how a damaged store file fails. In the fixture, registry is
 * declared before hkcu, so it is constructed first and destroyed last.
 */
#include "registry/class_hkcr.h"
#include "registry/class_hkcu.h"
#include "registry/class_hklm.h"
#include "support/captured_messages.h"
#include "support/private_registry.h"
#include "win/win_status.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tessarin::registry;
using namespace tessarin::win;
using tessarin::testing::PrivateRegistry;

namespace {

const QString kTessarin = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000");

class ClassRegistryTest : public ::testing::Test {
protected:
    PrivateRegistry registry;
    Class_HKCU hkcu;
};

TEST(BuildFullSubKey, NormalisesAndJoinsTheWorkingSubKey) {
    const struct {
        const char* working;
        const char* subKey;
        const char* expected;
    } cases[] = {
        {"", " \\SOFTWARE\\Ostrel\\Tessarin2000\\Projekte\\ ", "SOFTWARE\\Ostrel\\Tessarin2000\\Projekte"},
        {"", "\\\\\\", ""},
        {"", "    ", ""},
        {"", "\\", ""},
        {"Work", "\\\\", "Work"},
        {"Work", "   ", "Work"},
        {"\\SOFTWARE\\Ostrel\\", "Tessarin2000", "SOFTWARE\\Ostrel\\Tessarin2000"},
        {"\\", "Tessarin2000", "Tessarin2000"},
        {"", "A\\\\B", "A\\\\B"},
        {"", "\tA\t", "\tA\t"},
        {"", " \\ A \\ ", " A "},
    };
    // Each case uses a new object, so no working subkey carries over from the case before.
    for (const auto& c : cases) {
        _Class_Registry object;
        // LastError is set to 7 first, so the check below shows that Working_SubKey and
        // Build_Full_SubKey do not touch it.
        object.LastError(7);
        object.Working_SubKey(QString::fromUtf8(c.working));
        EXPECT_EQ(object.Build_Full_SubKey(QString::fromUtf8(c.subKey)), QString::fromUtf8(c.expected))
            << "working \"" << c.working << "\", subkey \"" << c.subKey << "\"";
        EXPECT_EQ(object.LastError(), 7) << "the properties leave the status alone";
    }
    _Class_Registry object;
    EXPECT_EQ(object.Working_SubKey(QStringLiteral(" \\SOFTWARE\\Ostrel\\ ")),
              QStringLiteral("SOFTWARE\\Ostrel"));
    // A working subkey of only one backslash normalises to an empty string.
    EXPECT_EQ(object.Working_SubKey(QStringLiteral("\\")), QString());
}

TEST(HKey, AcceptsTheSixRootsAndSubclassesKeepTheirOwn) {
    _Class_Registry object;
    EXPECT_EQ(object.hKey(), RootLocalMachine);
    for (const auto root :
         {RootClassesRoot, RootCurrentUser, RootLocalMachine, RootUsers, RootCurrentConfig, RootDynData})
        EXPECT_EQ(object.hKey(root), root);
    EXPECT_EQ(object.hKey(RootCurrentUser), RootCurrentUser);
    // A root that is not accepted, such as performance data or 12345, answers the local machine
    // root, not the current user root set just before.
    EXPECT_EQ(object.hKey(RootPerformanceData), RootLocalMachine);
    EXPECT_EQ(object.hKey(RegistryRoot(12345)), RootLocalMachine);

    Class_HKCU hkcu;
    Class_HKLM hklm;
    Class_HKCR hkcr;
    EXPECT_EQ(hkcu.hKey(), RootCurrentUser);
    EXPECT_EQ(hklm.hKey(), RootLocalMachine);
    EXPECT_EQ(hkcr.hKey(), RootClassesRoot);
    _Class_Registry& base = hkcu;
    // Even through a base reference the subclass ignores the change and answers its own root, and
    // no error status is left.
    EXPECT_EQ(base.hKey(RootLocalMachine), RootCurrentUser);
    EXPECT_EQ(hkcu.hKey(), RootCurrentUser);
    EXPECT_EQ(hkcu.LastError(), 0);
}

TEST_F(ClassRegistryTest, ReadsGiveEmptyOrZeroAndTellWhyInLastError) {
    ASSERT_EQ(hkcu.WriteString(kTessarin, QStringLiteral("Text"), QStringLiteral("1")), 0);
    ASSERT_EQ(hkcu.WriteInt(kTessarin, QStringLiteral("Zahl"), 1), 0);
    // Pfad is written as REG_EXPAND_SZ straight into the store, past the object, to test how reads
    // treat that type.
    ASSERT_EQ(registry.store().setValue(RootCurrentUser, kTessarin, QStringLiteral("Pfad"),
                                        RegistryValue::expandString(QStringLiteral("%HOME%"))),
              0);
    // GetString reads only REG_SZ and GetInt only REG_DWORD. Other types give "" or 0 with status
    // 0, and a missing value or key gives status 2.
    const struct {
        const char* subKey;
        const char* name;
        const char* text;
        int textError;
        int number;
        int numberError;
    } cases[] = {
        {"SOFTWARE\\Ostrel\\Tessarin2000", "Text", "1", 0, 0, 0},
        {"SOFTWARE\\Ostrel\\Tessarin2000", "Zahl", "", 0, 1, 0},
        {"SOFTWARE\\Ostrel\\Tessarin2000", "Pfad", "", 0, 0, 0},
        {"SOFTWARE\\Ostrel\\Tessarin2000", "Fehlt", "", 2, 0, 2},
        {"SOFTWARE\\Ostrel\\Fehlt", "Text", "", 2, 0, 2},
        {"software\\ostrel\\TESSARIN2000", "TEXT", "1", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QString subKey = QString::fromUtf8(c.subKey);
        const QString name = QString::fromUtf8(c.name);
        // Each read sets LastError afresh, so every check sees the status of the call just before
        // it.
        EXPECT_EQ(hkcu.GetString(subKey, name), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(hkcu.LastError(), c.textError) << c.name;
        EXPECT_EQ(hkcu.GetInt(subKey, name), c.number) << c.name;
        EXPECT_EQ(hkcu.LastError(), c.numberError) << c.name;
    }
}

TEST_F(ClassRegistryTest, NamesAsTheProgramSpellsThemDifferentlyAreOneName) {
    // The profile window writes "CurrentProfile", the lookup reads "Currentprofile";
    // the dialog writes "Größe_merken", the main window reads "Größe_Merken".
    ASSERT_EQ(hkcu.WriteString(kTessarin, QStringLiteral("CurrentProfile"), QStringLiteral("Nord")), 0);
    // Key and value names compare without regard to case, also for non-ASCII letters: "GRÖßE"
    // finds "Größe".
    EXPECT_EQ(
        hkcu.GetString(QStringLiteral("Software\\Ostrel\\Tessarin2000"), QStringLiteral("Currentprofile")),
        QStringLiteral("Nord"));
    ASSERT_EQ(
        hkcu.WriteInt(kTessarin + QStringLiteral("\\Extras"), QStringLiteral("Allgemein-Größe_merken"), 1),
        0);
    EXPECT_EQ(hkcu.GetInt(kTessarin + QStringLiteral("\\EXTRAS"), QStringLiteral("ALLGEMEIN-GRÖßE_MERKEN")),
              1);
    EXPECT_EQ(hkcu.GetInt(kTessarin + QStringLiteral("\\extras"), QStringLiteral("allgemein-größe_Merken")),
              1);
}

TEST_F(ClassRegistryTest, WritingCreatesEveryMissingKeyAndKeepsLongTextsWhole) {
    // The marker at the end of 3000 characters shows that the text is read back without being cut.
    const QString longText = QString(3000, QLatin1Char('a')) + QStringLiteral("Ende");
    ASSERT_EQ(hkcu.WriteString(kTessarin + QStringLiteral("\\Neu\\Tiefer"), QStringLiteral("Lang"), longText),
              0);
    // The middle key Neu was created on the way to Tiefer, so opening it answers 0.
    EXPECT_EQ(
        registry.store().openKey(RootCurrentUser, QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Neu")), 0);
    EXPECT_EQ(hkcu.GetString(kTessarin + QStringLiteral("\\Neu\\Tiefer"), QStringLiteral("Lang")), longText);
    EXPECT_EQ(hkcu.LastError(), 0);
}

TEST_F(ClassRegistryTest, TextsLoseTrailingBlanksAndWhatFollowsANul) {
    ASSERT_EQ(hkcu.WriteString(kTessarin, QStringLiteral("A"), QStringLiteral(" Nord  ")), 0);
    // Only trailing blanks go; the leading blank stays.
    EXPECT_EQ(hkcu.GetString(kTessarin, QStringLiteral("A")), QStringLiteral(" Nord"));
    ASSERT_EQ(hkcu.WriteString(kTessarin, QStringLiteral("B"),
                               QStringLiteral("Nord") + QChar(0) + QStringLiteral("x")),
              0);
    // A NUL inside the text ends it on reading.
    EXPECT_EQ(hkcu.GetString(kTessarin, QStringLiteral("B")), QStringLiteral("Nord"));
}

TEST_F(ClassRegistryTest, AnEmptySubKeyIsTheRootAndAnEmptyNameTheDefaultValue) {
    // A subkey of only blanks and backslashes normalises to empty, so the value is written at the
    // root key itself.
    ASSERT_EQ(hkcu.WriteString(QStringLiteral(" \\ "), QStringLiteral("An der Wurzel"), QStringLiteral("ja")),
              0);
    QList<NamedRegistryValue> atRoot;
    ASSERT_EQ(registry.store().values(RootCurrentUser, QString(), atRoot), 0);
    // Exactly one value sits at the root, so the write went nowhere else.
    ASSERT_EQ(atRoot.size(), 1);
    EXPECT_EQ(atRoot[0].name, QStringLiteral("An der Wurzel"));
    EXPECT_EQ(hkcu.GetString(QString(), QStringLiteral("an der wurzel")), QStringLiteral("ja"));

    Class_HKCR hkcr;
    // An empty value name stands for the key's default value, written here through the store and
    // read back through the HKCR object.
    ASSERT_EQ(registry.store().setValue(
                  RootClassesRoot, QStringLiteral("Excel.Application\\CLSID"), QString(),
                  RegistryValue::string(QStringLiteral("{00024500-0000-0000-C000-000000000046}"))),
              0);
    EXPECT_EQ(hkcr.GetString(QStringLiteral("Excel.Application\\CLSID"), QString()),
              QStringLiteral("{00024500-0000-0000-C000-000000000046}"));
}

TEST_F(ClassRegistryTest, NumbersKeepAllThirtyTwoBits) {
    // Both ends of the int range come back unchanged, so the sign bit survives the DWORD.
    for (const int number : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        ASSERT_EQ(hkcu.WriteInt(kTessarin, QStringLiteral("Zahl"), number), 0);
        EXPECT_EQ(hkcu.GetInt(kTessarin, QStringLiteral("Zahl")), number);
    }
}

TEST_F(ClassRegistryTest, SubKeyNamesAreTheNamesOfSubkeysNotOfValues) {
    Class_HKLM hklm;
    const QString acad = QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R15.0\\ACAD-1:407\\Profiles");
    // Two subkeys and three values are under one key; only the two subkeys must be listed.
    ASSERT_EQ(hklm.CreateKey(acad + QStringLiteral("\\<<Unbenanntes Profil>>")), 0);
    ASSERT_EQ(hklm.CreateKey(acad + QStringLiteral("\\Kardune")), 0);
    for (const char* name : {"a", "b", "c"})
        ASSERT_EQ(hklm.WriteString(acad, QString::fromUtf8(name), QStringLiteral("x")), 0);
    EXPECT_EQ(hklm.Get_SubKey_ValueNames(acad),
              (QStringList{QStringLiteral("<<Unbenanntes Profil>>"), QStringLiteral("Kardune")}));
    EXPECT_EQ(hklm.LastError(), 0);
    // A key without subkeys gives an empty list with status 0, and a missing key gives an empty
    // list with status 2.
    EXPECT_EQ(hklm.Get_SubKey_ValueNames(acad + QStringLiteral("\\Kardune")), QStringList());
    EXPECT_EQ(hklm.LastError(), 0);
    EXPECT_EQ(hklm.Get_SubKey_ValueNames(acad + QStringLiteral("\\Fehlt")), QStringList());
    EXPECT_EQ(hklm.LastError(), 2);
}

TEST_F(ClassRegistryTest, CreatingAndDeletingAnswerTheirStatus) {
    ASSERT_EQ(hkcu.CreateKey(kTessarin + QStringLiteral("\\Projekte")), 0);
    // Creating a key that already exists is no error.
    EXPECT_EQ(hkcu.CreateKey(kTessarin + QStringLiteral("\\Projekte")), 0);
    EXPECT_EQ(hkcu.CreateSubKey(kTessarin + QStringLiteral("\\Projekte\\Alt")), 0);
    // Nothing stays open: another process can write at once.
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(registry.file().toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, so it succeeds only if the object holds no
        // open transaction or lock on the file.
        EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    ASSERT_EQ(hkcu.WriteString(kTessarin + QStringLiteral("\\Projekte"), QStringLiteral("1"),
                               QStringLiteral("Nord")),
              0);
    // The braced list is evaluated in order, so each status is taken in the order listed and sees
    // the effect of the steps before it. Deleting a key that still has a subkey answers 5 and
    // leaves it in place. After the leaf goes, the same delete succeeds, and a third attempt
    // answers 2.
    const struct {
        const char* what;
        int status;
        int expected;
    } cases[] = {
        {"key with a subkey", hkcu.DeleteSubKey(kTessarin + QStringLiteral("\\Projekte")), 5},
        {"value", hkcu.DeleteValue(kTessarin + QStringLiteral("\\Projekte"), QStringLiteral("1")), 0},
        {"value again", hkcu.DeleteValueName(kTessarin + QStringLiteral("\\Projekte"), QStringLiteral("1")),
         2},
        {"value of a missing key",
         hkcu.DeleteValue(kTessarin + QStringLiteral("\\Fehlt"), QStringLiteral("1")), 2},
        {"leaf key", hkcu.DeleteSubKey(kTessarin + QStringLiteral("\\projekte\\alt")), 0},
        {"key now empty", hkcu.DeleteSubKey(kTessarin + QStringLiteral("\\Projekte")), 0},
        {"missing key", hkcu.DeleteSubKey(kTessarin + QStringLiteral("\\Projekte")), 2},
        {"flush", hkcu.Flush(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.what;
}

TEST_F(ClassRegistryTest, ADamagedFileGivesEmptyReadsAndFailingWrites) {
    {
        // Overwrites the store file with text that is no database.
        QFile f(registry.file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Dies ist keine Datenbank, sondern ein beschädigter Rest.\n");
    }
    // Captures that logging category so the check at the end can find the file path in its
    // messages.
    tessarin::testing::CapturedMessages log("tessarin.win.registry");
    EXPECT_EQ(hkcu.GetString(kTessarin, QStringLiteral("Currentprofile")), QString());
    // The read fails with the store's bad-database status, not a not-found status.
    EXPECT_EQ(hkcu.LastError(), StatusBadDatabase);
    EXPECT_EQ(hkcu.GetInt(kTessarin, QStringLiteral("Zahl")), 0);
    EXPECT_EQ(hkcu.Get_SubKey_ValueNames(kTessarin), QStringList());
    EXPECT_EQ(hkcu.WriteString(kTessarin, QStringLiteral("A"), QStringLiteral("b")), StatusBadDatabase);
    EXPECT_EQ(hkcu.WriteInt(kTessarin, QStringLiteral("A"), 1), StatusBadDatabase);
    EXPECT_EQ(hkcu.Flush(), StatusBadDatabase);
    const std::string err = log.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(err.find(registry.file().toStdString()), std::string::npos) << err;
}

} // namespace
