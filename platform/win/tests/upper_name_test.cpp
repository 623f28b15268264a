#include "core/cp1252.h"
#include "win/upper_name.h"

#include <gtest/gtest.h>

using namespace tessarin::win;

namespace {

// The names of the planning office as the tables' UPPER() stores them in
// their keys: "ß" and "µ" keep their place (Qt would write "SS" and a Greek
// capital), umlauts and the other letters of Windows-1252 get their capitals.
TEST(UpperName, UpperCasesAsTheTablesKeysDo) {
    struct Case {
        QString name, upper;
    };
    const Case cases[] = {
        {"Große Straße 5", "GROßE STRAßE 5"},
        {"B-Plan Nr. 12/3", "B-PLAN NR. 12/3"},
        {"Mühlweg Öde Äcker", "MÜHLWEG ÖDE ÄCKER"},
        {"µ-Raster", "µ-RASTER"},
        {"élan ñandú œuvre šuma žal ÿ", "ÉLAN ÑANDÚ ŒUVRE ŠUMA ŽAL Ÿ"},
        {"GROßE STRAßE", "GROßE STRAßE"},
        {"Preis ÷ 2 × 3", "PREIS ÷ 2 × 3"},
        // Outside Windows-1252: as it stands, also a pair of surrogates.
        {"μ ω Ǆ 日本 😀", "μ ω Ǆ 日本 😀"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString upper = upperName(c.name);
        EXPECT_EQ(upper, c.upper) << c.name.toStdString();
        // Written to a table, the name is the bytes its UPPER() makes.
        if (tessarin::toCp1252(c.name.toStdString()).find('?') == std::string::npos) {
            EXPECT_EQ(tessarin::toCp1252(upper.toStdString()),
                      tessarin::upperCp1252(tessarin::toCp1252(c.name.toStdString())))
                << c.name.toStdString();
        }
    }
}

TEST(UpperName, SameNameIgnoresOnlyWhatTheMapUpperCases) {
    struct Case {
        QString a, b;
        bool same;
    };
    const Case cases[] = {
        {"Große Straße 5", "GROßE STRAßE 5", true},
        {"Große Straße 5", "GROSSE STRASSE 5", false},
        {"mühlweg", "MÜHLWEG", true},
        {"Muehlweg", "MÜHLWEG", false},
        {"µ-Raster", "µ-RASTER", true},
        {"µ-Raster", "Μ-RASTER", false},
        {"Nord", "Nord ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameName(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
}

} // namespace
