// The release-14 application class against the stand-in in release 14.
#include "base/cad_errors.h"
#include "cad_fixture.h"
#include "cadlink/map_application.h"

#include <gtest/gtest.h>

using namespace tessarin::cadlink;
using namespace tessarin::cadlink::test;
using tessarin::base::OLEERROR;

TEST(MapApplication, InitSetsTheProfileAndSendsTheStartupCommandsOfTheApplication) {
    const struct {
        const char* profile;
        const char* application;
        QStringList commands;
    } cases[] = {
        {"Kardune Tessarin", "", {"(load \"start\") ", "(s::startup) "}},
        {"Plan", "zorvath-Werkzeuge", {"(ARXLOAD \"zorvath\") ", "(load \"start\") ", "(s::startup) "}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        CadFixture cad(QStringLiteral("14"));
        if (*c.profile)
            cad.addCadProfile(QString::fromUtf8(c.profile));
        MAPAPPLICATION map;
        map.INIT(QStringLiteral("AutoCAD.Application.14"), QString::fromUtf8(c.profile),
                 QString::fromUtf8(c.application));
        ASSERT_TRUE(map.isAttached());
        QStringList sent;
        for (const QString& line : cad.journal(QStringLiteral("DDE EXECUTE SYSTEM ")))
            sent << line;
        // Each expected line wraps the command in double quotes and backslash-escapes the
        // command's own quotes, so (load "start") arrives as DDE EXECUTE SYSTEM "(load \"start\")
        // ".
        QStringList wanted;
        for (const QString& command : c.commands)
            wanted << QStringLiteral("DDE EXECUTE SYSTEM \"") +
                          QString(command).replace(u'"', QStringLiteral("\\\"")) + u'"';
        // Streaming the profile names the failing case in the test output.
        EXPECT_EQ(sent, wanted) << c.profile;
        // With no profile given, there is nothing to compare the active profile with.
        if (*c.profile) {
            EXPECT_EQ(map.PREFERENCES()->ACTIVEPROFILE(), QString::fromUtf8(c.profile));
        }
        // Nothing asked to restart: no Quit.
        EXPECT_TRUE(cad.journal(QStringLiteral("CALL Application.Quit")).isEmpty());
    }
}

TEST(MapApplication, MenuGroupsModulesAndVersion) {
    CadFixture cad(QStringLiteral("14"));
    cad.setStandInOption(QStringLiteral("MENUGROUPS"), QStringLiteral("KARDUNE"));
    MAPAPPLICATION map;
    map.INIT(QStringLiteral("AutoCAD.Application.14"), QString());
    // For the scope of this object, failed automation calls in the rest of the test go to the
    // OLEERROR handler.
    const tessarin::base::ScopedErrorHandler handler(OLEERROR);
    EXPECT_TRUE(map.ISMENU(QStringLiteral("kardune")));
    EXPECT_FALSE(map.ISMENU(QStringLiteral("KARD")));
    EXPECT_FALSE(map.ISARX(QStringLiteral("pelkarn.arx")));
    // Once the module is loaded, ISARX finds it regardless of case.
    map.LOADARX(QStringLiteral("pelkarn.arx"));
    EXPECT_TRUE(map.ISARX(QStringLiteral("Pelkarn.Arx")));
    // Reading the map version must leave the drawing variable USERS1 as it was.
    const QVariant before = map.ACTIVEDOCUMENT()->GETVARIABLE(QStringLiteral("USERS1"));
    EXPECT_NE(map.MAPVERSION(), QStringLiteral("?"));
    EXPECT_EQ(map.ACTIVEDOCUMENT()->GETVARIABLE(QStringLiteral("USERS1")), before);
}

// A profile the CAD program keeps reporting otherwise (here: spelled with
// other capitals) is set, the program quit and started again once, and the
// user is told; the start-up commands are not sent for another profile.
TEST(MapApplication, AProfileTheProgramDoesNotTakeAtOnceRestartsItOnceAndSaysSo) {
    CadFixture cad(QStringLiteral("14"));
    cad.addCadProfile(QStringLiteral("Kardune Tessarin"));
    MAPAPPLICATION map;
    map.INIT(QStringLiteral("AutoCAD.Application.14"), QStringLiteral("kardune tessarin"));
    EXPECT_EQ(cad.journal(QStringLiteral("CALL Application.Quit")).size(), 1);
    QList<tessarin::gui::MessageBoxRequest> told;
    for (const auto& box : cad.boxes().boxes())
        if (box.caption == QStringLiteral("Kardune"))
            told << box;
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().text, QStringLiteral("Ich habe in AutoCAD das Profil 'kardune tessarin'\r\n"
                                                "als aktuelles Benutzerprofil gesetzt!"));
    EXPECT_TRUE(cad.journal(QStringLiteral("DDE EXECUTE SYSTEM ")).isEmpty());
}
