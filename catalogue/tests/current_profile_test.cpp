/*
 * Tests how GetCurrentProfile picks the catalogue table of the current profile. It takes the name
 * from the HKCU value CurrentProfile, then from the System/Profil key of the INI published as the
 * global OINI, and otherwise uses the name DODIRID. It looks that name up in the OBJPROF profile
 * table and returns the trimmed DATEI if that table exists; otherwise it falls back to DODIRID,
 * sometimes with a warning box. The fixture's helpers write the two settings, and each case resets
 * both before the call. Further tests cover how the profile table is created or left alone, and
 * how the two setting objects read and write.
 */
#include "catalogue/current_profile_setting.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/get_current_profile.h"
#include "catalogue_fixture.h"
#include "registry/class_hkcu.h"
#include "utility/ini_filespec.h"

namespace tessarin::catalogue {

using namespace tessarin::catalogue::testing;

namespace {

class CurrentProfileTest : public CatalogueTest {
protected:
    // Writes the value that GetCurrentProfile reads first; an empty string written here still lets
    // the INI decide, as the "INI names a profile" case shows.
    void setRegistryProfile(const QString& name) {
        registry::Class_HKCU hkcu;
        hkcu.WriteString(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000"), QStringLiteral("CurrentProfile"),
                         name);
    }
    // The INI counts only once it is published as the global OINI, so the file alone is not
    // enough; clearing OINI hides a key the file still holds.
    void setIniProfile(const QString& name) {
        tessarin::utility::IniFileSpec ini(path(QStringLiteral("Kardune.INI")));
        ini.WriteString(QStringLiteral("System"), QStringLiteral("Profil"), name);
        tessarin::fennick::SetGlobal(QStringLiteral("OINI"), QVariant::fromValue(ini));
    }
};

} // namespace

// The chain registry -> INI -> "DODIRID", then the profile table: names match
// exactly, the answer is DATEI without blanks, a missing table falls back.
TEST_F(CurrentProfileTest, FollowsRegistryIniAndProfileTable) {
    // One row per case: each const char* that may be nullptr means the setting or box is absent,
    // while "" means it is present but empty.
    struct Case {
        const char* what;
        const char* registryName; // nullptr: no value
        const char* iniName;      // nullptr: no OINI published
        QList<QVariantList> profiles;
        QStringList tables;
        const char* expected;
        const char* notice; // nullptr: no box
    };
    // Profile records are NR, NAME, DATEI; the standard record maps the name Standard to the table
    // DODIRID.
    const QVariantList standard{1, "Standard", "DODIRID"};
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, {standard}, {"DODIRID"}, "DODIRID", nullptr},
        {"registry names the standard profile",
         "Standard",
         nullptr,
         {standard},
         {"DODIRID"},
         "DODIRID",
         nullptr},
        {"INI names a profile",
         "",
         "Planung 2000",
         {standard, {2, "Planung 2000", "PROF0001"}},
         {"DODIRID", "PROF0001"},
         "PROF0001",
         nullptr},
        {"registry wins over the INI",
         "Plan",
         "Planung 2000",
         {{2, "Planung 2000", "PROF0001"}, {3, "Plan", "PROF0002"}},
         {"PROF0001", "PROF0002"},
         "PROF0002",
         nullptr},
        {"a prefix is no match",
         "Plan",
         nullptr,
         {{2, "Planung 2000", "PROF0001"}},
         {"PROF0001"},
         "DODIRID",
         "Ich habe das Profil Plan nicht gefunden! Ich setze das Standardprofil"},
        {"case counts",
         "planung 2000",
         nullptr,
         {{2, "Planung 2000", "PROF0001"}},
         {"PROF0001"},
         "DODIRID",
         "Ich habe das Profil planung 2000 nicht gefunden! Ich setze das Standardprofil"},
        {"trailing blanks of the setting do not count",
         "Planung 2000  ",
         nullptr,
         {{2, "Planung 2000", "PROF0001"}},
         {"PROF0001"},
         "PROF0001",
         nullptr},
        {"DATEI stored with trailing blanks", "Kurz", nullptr, {{4, "Kurz", "P1   "}}, {"P1"}, "P1", nullptr},
        {"the table of the profile is missing",
         "Planung 2000",
         nullptr,
         {{2, "Planung 2000", "PROF0001"}},
         {},
         "DODIRID",
         "Die Objektdatenbank (PROF0001)\r\nist nicht vorhanden!\r\nIch verwende die Daten des Profils "
         "'Standard'."},
        {"no INI: the name DODIRID is searched",
         "",
         nullptr,
         {{5, "DODIRID", "PROF0003"}},
         {"PROF0003"},
         "PROF0003",
         nullptr},
        {"empty INI key: the name DODIRID is searched",
         "",
         "",
         {{5, "DODIRID", "PROF0003"}},
         {"PROF0003"},
         "PROF0003",
         nullptr},
        {"no profile named DODIRID exactly",
         "",
         nullptr,
         {{5, "DODIRID alt", "PROF0003"}},
         {"PROF0003"},
         "DODIRID",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every file except the AUTOINC counter table is removed, so no profile table or catalogue
        // from the previous case survives.
        for (const QString& file : QDir(dir.path()).entryList(QDir::Files)) {
            if (!file.startsWith(QLatin1String("AUTOINC"))) {
                erase(file);
            }
        }
        messages->clear();
        tessarin::fennick::SetGlobal(QStringLiteral("OINI"), QVariant());
        // Removing the registry value keeps one case's setting from deciding the next case.
        registry::Class_HKCU().DeleteValue(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000"),
                                           QStringLiteral("CurrentProfile"));
        if (c.registryName) {
            setRegistryProfile(QString::fromUtf8(c.registryName));
        }
        if (c.iniName) {
            setIniProfile(QString::fromUtf8(c.iniName));
        }
        makeProfiles(c.profiles);
        // Only the existence of each table matters for the lookup, so each one gets a single code.
        for (const QString& table : c.tables) {
            makeCatalogue(table + QStringLiteral(".DBF"), {"01000"});
        }

        EXPECT_EQ(GetCurrentProfile(), QString::fromUtf8(c.expected));
        // A silent fallback must raise no box at all. For example, with no setting the name
        // DODIRID is searched, "DODIRID alt" does not match, and DODIRID comes back without a
        // notice.
        ASSERT_EQ(messages->boxes().size(), c.notice ? 1 : 0);
        if (c.notice) {
            const auto& box = messages->boxes().first();
            EXPECT_EQ(box.kind, tessarin::gui::BoxKind::Warning);
            EXPECT_EQ(box.caption, QStringLiteral("Objektprofil"));
            EXPECT_EQ(box.text, QString::fromUtf8(c.notice));
            EXPECT_EQ(box.parent, nullptr);
        }
        // The profile table is closed again: it can be removed.
        EXPECT_TRUE(erase(QStringLiteral("OBJPROF.DBF")));
    }
}

TEST_F(CurrentProfileTest, CreatesAMissingProfileTableEmpty) {
    // OBJPROF does not exist yet; the call must create it and still answer DODIRID.
    setRegistryProfile(QStringLiteral("Standard"));
    EXPECT_EQ(GetCurrentProfile(), QStringLiteral("DODIRID"));
    // Either spelling of the file name is accepted, since the case the created file gets is not
    // fixed here.
    ASSERT_TRUE(exists(QStringLiteral("ObjProf.DBF")) || exists(QStringLiteral("OBJPROF.DBF")));

    dbObjProf profiles;
    ASSERT_TRUE(profiles.Used());
    // The created table has the fixture's profile layout and no records, and even though it holds
    // no Standard record, no box is raised.
    EXPECT_EQ(profiles.DBStruct(), CatalogueTest::profileFields());
    EXPECT_EQ(profiles.RecCount(), 0);
    EXPECT_TRUE(messages->boxes().isEmpty());
}

TEST_F(CurrentProfileTest, AnExistingProfileTableIsLeftAsItIs) {
    makeProfiles({{1, "Standard", "DODIRID"}, {2, "Plan", "PROF0002"}});
    QFile file(path(QStringLiteral("OBJPROF.DBF")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are taken before opening so that any write made by merely opening dbObjProf would
    // show up in the comparison.
    const QByteArray before = file.readAll();
    file.close();
    {
        dbObjProf profiles;
        ASSERT_TRUE(profiles.Used());
        EXPECT_EQ(profiles.RecCount(), 2);
        // The record current right after opening is Standard, the first one written, not Plan.
        EXPECT_EQ(profiles.FieldGet("NAME").toString().trimmed(), QStringLiteral("Standard"));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Both places of the current profile read "" while nothing is stored and give
// back what was stored, at the places the readers of older versions look.
TEST_F(CurrentProfileTest, ItsSettingsReadEmptyAndRoundTrip) {
    using namespace tessarin::catalogue;
    tessarin::utility::IniFileSpec ini(path(QStringLiteral("Kardune.INI")));
    registry::Class_HKCU hkcu;
    // kCurrentProfile reads through an explicit Class_HKCU as well as without one; all three reads
    // must give a null QString on a clean store.
    EXPECT_EQ(kIniCurrentProfile.value(ini), QString());
    EXPECT_EQ(kCurrentProfile.value(), QString());
    EXPECT_EQ(kCurrentProfile.read(hkcu), QString());

    kIniCurrentProfile.setValue(ini, QStringLiteral("Planung"));
    // write answers 0 when the value was stored.
    EXPECT_EQ(kCurrentProfile.write(hkcu, QStringLiteral("Planung")), 0);
    EXPECT_EQ(kIniCurrentProfile.value(ini), QStringLiteral("Planung"));
    EXPECT_EQ(kCurrentProfile.read(hkcu), QStringLiteral("Planung"));
    // The raw INI and registry reads prove the setting objects use the System/Profil key and the
    // CurrentProfile value.
    EXPECT_EQ(ini.GetString(QStringLiteral("System"), QStringLiteral("Profil")), QStringLiteral("Planung"));
    EXPECT_EQ(
        hkcu.GetString(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000"), QStringLiteral("CurrentProfile")),
        QStringLiteral("Planung"));
}

} // namespace tessarin::catalogue
