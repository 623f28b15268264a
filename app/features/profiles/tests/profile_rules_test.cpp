// The name rules, the new profile records and where the current profile is
// stored.
#include "catalogue/db_obj_prof.h"
#include "catalogue/get_current_profile.h"
#include "profiles/profile_names.h"
#include "profiles/profile_records.h"
#include "profiles_fixture.h"

using namespace tessarin;
using namespace tessarin::profiles;
using namespace tessarin::profiles::testing;

namespace {

using ProfileRulesTest = ProfilesTest;

} // namespace

// Whole names, trimmed, without regard to case as the tables upper-case: a
// name that only begins an existing one is free, and only "Standard" itself
// is the standard profile.
TEST_F(ProfileRulesTest, NamesCompareWhole) {
    makeProfiles({{1, "Standard", "DODIRID"},
                  {2, "Planung", "VKRX0002"},
                  {3, "Ölpläne  ", "VKRX0003"},
                  {4, "Große µ-Straße", "VKRX0004"}});
    tessarin::catalogue::dbObjProf profiles;
    ASSERT_TRUE(profiles.Used());
    const struct {
        const char* name;
        long except;
        bool taken;
    } cases[] = {
        {"Plan", 0, false},
        {"Planung", 0, true},
        {"planung", 0, true},
        {"  PLANUNG ", 0, true},
        {"Planung 2", 0, false},
        {"Standard 2", 0, false},
        {"STANDARD", 0, true},
        {"ölpläne", 0, true},
        {"", 0, true},
        {"   ", 0, true},
        {"Planung", 2, false},
        {"Planung", 3, true},
        // "ß" and "µ" have no capital in the tables' upper case.
        {"GROßE µ-STRAßE", 0, true},
        {"GROSSE µ-STRASSE", 0, false},
        {"große µ-straße", 4, false},
    };
    profiles.GoTo(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profileNameTaken(profiles, QString::fromUtf8(c.name), c.except), c.taken);
        EXPECT_EQ(profiles.RecNo(), 3) << "the table stays where it was";
    }

    for (const char* name : {"Standard", "standard", " Standard "}) {
        EXPECT_TRUE(isStandardProfile(QString::fromUtf8(name))) << name;
    }
    for (const char* name : {"Standard 2", "Standardplan", "Stand", ""}) {
        EXPECT_FALSE(isStandardProfile(QString::fromUtf8(name))) << name;
    }
}

// A taken name gets the digits 1, 2, ... appended one after the other, each
// step told; DATEI is "VKRX" with the counter's id in four digits.
TEST_F(ProfileRulesTest, NewRecordsTakeAFreeNameAndTheNextId) {
    makeProfiles({{1, "Standard", "DODIRID"},
                  {2, "Plan", "VKRX0002"},
                  {3, "Plan1", "VKRX0003"},
                  {4, "1", "VKRX0004"}});
    // The counter has handed out six ids already.
    for (int i = 0; i < 6; ++i) {
        counter->NewID(QStringLiteral("OBJPROF"));
    }
    const struct {
        const char* wanted;
        QStringList steps;
        const char* stored;
        const char* table;
    } cases[] = {
        {"Plan", {"Plan1", "Plan12"}, "Plan12", "VKRX0007"},
        {"Planung", {}, "Planung", "VKRX0008"},
        {"", {"1", "12"}, "12", "VKRX0009"},
        {"plan", {"plan1", "plan12", "plan123"}, "plan123", "VKRX0010"},
    };
    tessarin::catalogue::dbObjProf profiles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        QStringList steps;
        const QString table =
            appendProfileRecord(profiles, QString::fromUtf8(c.wanted), QStringLiteral("Info"),
                                [&steps](const QString& name) { steps << name; });
        EXPECT_EQ(table, QString::fromUtf8(c.table));
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(profiles.FieldGetTrim("NAME").toString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(profiles.FieldGet("NR").toInt(), table.mid(4).toInt());
        ASSERT_TRUE(profiles.SaveRecord());
    }
    EXPECT_EQ(profileTableName(12345), QStringLiteral("VKRX12345"));
}

// A record that never gets its table leaves nothing behind.
TEST_F(ProfileRulesTest, ADiscardedRecordLeavesNoEntry) {
    makeProfiles({{1, "Standard", "DODIRID"}});
    tessarin::catalogue::dbObjProf profiles;
    ASSERT_FALSE(appendProfileRecord(profiles, QStringLiteral("Neu"), QString(), {}).isEmpty());
    discardProfileRecord(profiles);
    profiles.Close();
    EXPECT_EQ(profileRows(), (QList<QStringList>{{"1", "Standard", "DODIRID"}}));

    // Without an id counter no record is appended at all.
    tessarin::fennick::SetGlobal(QStringLiteral("DBZAEHLER"), QVariant());
    tessarin::catalogue::dbObjProf again;
    EXPECT_EQ(appendProfileRecord(again, QStringLiteral("Neu"), QString(), {}), QString());
    EXPECT_EQ(again.RecCount(), 2);
}

// Storing writes both places; reading prefers the registry, as
// GetCurrentProfile does.
TEST_F(ProfileRulesTest, TheCurrentProfileIsStoredInBothPlaces) {
    makeThreeProfiles();
    tessarin::catalogue::storeCurrentProfileName(QStringLiteral("Planung"));
    EXPECT_EQ(iniProfile(), QStringLiteral("Planung"));
    EXPECT_EQ(registryProfile(), QStringLiteral("Planung"));
    EXPECT_EQ(tessarin::catalogue::GetCurrentProfile(), QStringLiteral("VKRX0002"));

    ini().WriteString(QStringLiteral("System"), QStringLiteral("Profil"), QStringLiteral("Alt"));
    EXPECT_EQ(tessarin::catalogue::storedCurrentProfileName(), QStringLiteral("Planung"));
    registry::Class_HKCU().DeleteValue(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000"),
                                       QStringLiteral("CurrentProfile"));
    EXPECT_EQ(tessarin::catalogue::storedCurrentProfileName(), QStringLiteral("Alt"));
    EXPECT_EQ(tessarin::catalogue::GetCurrentProfile(), QStringLiteral("VKRX0003"));
}
