/*
 * Checks how names become bus names and object paths: escaping to the bus alphabet in upper case,
 * keeping different names apart, and fitting every bus name into the bus's 255-character limit
 * while ignoring case.
 */
#include "ipc/bus_names.h"

#include <gtest/gtest.h>

using namespace tessarin::ipc;

// Letters are upper-cased; a leading digit, an underscore and other characters become underscore
// escapes, one per byte, so "ß" takes two.
TEST(BusNames, EscapesEveryNameToTheBusAlphabetAndUpperCase) {
    const struct {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"VKRX", "VKRX"},
        {"vkrx", "VKRX"},
        {"autocad.r14.dde", "AUTOCAD_2ER14_2EDDE"},
        {"14_CODE", "_314_5FCODE"},
        {"VUV-PFAD", "VUV_2DPFAD"},
        {"Straße am Mühlbach", "STRA_C3_9FE_20AM_20M_C3_9CHLBACH"},
        {"mühlbach", "M_C3_9CHLBACH"},
        {"µ-raster", "_C2_B5_2DRASTER"},
        {"{0A1B}", "_7B0A1B_7D"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeBusElement(QString::fromUtf8(c.name)), QString::fromLatin1(c.escaped)) << c.name;
}

// The underscore is escaped itself, so "A_20B" cannot meet the escape of "A B", nor "_31" that of
// "1".
TEST(BusNames, NamesThatDifferOnlyInEscapesStayApart) {
    EXPECT_NE(escapeBusElement(QStringLiteral("A_20B")), escapeBusElement(QStringLiteral("A B")));
    EXPECT_NE(escapeBusElement(QStringLiteral("_31")), escapeBusElement(QStringLiteral("1")));
}

TEST(BusNames, ServiceAndTopicGiveBusNameAndPath) {
    EXPECT_EQ(ddeBusName(QStringLiteral("Plan Süd")), QStringLiteral("org.tessarin.dde.PLAN_20S_C3_9CD"));
    EXPECT_EQ(ddeTopicPath(QStringLiteral("VKRX"), QStringLiteral("System")),
              QStringLiteral("/dde/VKRX/SYSTEM"));
    // The prefix "org.tessarin.dde." has 17 characters: 17 + 238 = 255 fits, 239 does not.
    EXPECT_TRUE(fitsBusName(QStringLiteral("org.tessarin.dde.") + QString(238, QLatin1Char('X'))));
    EXPECT_FALSE(fitsBusName(QStringLiteral("org.tessarin.dde.") + QString(239, QLatin1Char('X'))));
}

// Escaping makes a name up to six times as long; every service, however
// long, has a bus name the bus takes, the same for both ends and another for
// another name.
TEST(BusNames, EveryServiceHasABusNameThatFitsTheBus) {
    const QString fitsJust(238, QLatin1Char('X'));
    const QString oneTooMany(239, QLatin1Char('X'));
    EXPECT_EQ(ddeBusName(fitsJust), QStringLiteral("org.tessarin.dde.") + fitsJust);
    const QString names[] = {
        oneTooMany,
        QStringLiteral("Bebauungsplan Nord ").repeated(11),
        QStringLiteral("Nord_Feld.").repeated(25),
        QString(256, QChar(0x00E9)),
        QString(256, QLatin1Char('_')),
    };
    QStringList busNames;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString busName = ddeBusName(name);
        EXPECT_EQ(busName.size(), 255);
        const QStringList elements = busName.split(QLatin1Char('.'));
        ASSERT_EQ(elements.size(), 5);
        // A name too long keeps a prefix of its escape as the fourth element, and a fifth element
        // starting with 'H' follows.
        EXPECT_TRUE(escapeBusElement(name).startsWith(elements.at(3)));
        EXPECT_TRUE(elements.at(4).startsWith(QLatin1Char('H')));
        EXPECT_EQ(ddeBusName(name.toLower()), busName) << "case is ignored as in DDE";
        busNames << busName;
    }
    // Names that differ only past the part the bus name keeps stay apart.
    busNames << ddeBusName(QString(255, QLatin1Char('_')));
    busNames.removeDuplicates();
    EXPECT_EQ(busNames.size(), std::size(names) + 1);
}
