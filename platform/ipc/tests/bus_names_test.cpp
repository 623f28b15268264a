#include "ipc/bus_names.h"

#include <gtest/gtest.h>

using namespace tessarin::ipc;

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

TEST(BusNames, NamesThatDifferOnlyInEscapesStayApart) {
    EXPECT_NE(escapeBusElement(QStringLiteral("A_20B")), escapeBusElement(QStringLiteral("A B")));
    EXPECT_NE(escapeBusElement(QStringLiteral("_31")), escapeBusElement(QStringLiteral("1")));
}

TEST(BusNames, ServiceAndTopicGiveBusNameAndPath) {
    EXPECT_EQ(ddeBusName(QStringLiteral("Plan Süd")), QStringLiteral("org.tessarin.dde.PLAN_20S_C3_9CD"));
    EXPECT_EQ(ddeTopicPath(QStringLiteral("VKRX"), QStringLiteral("System")),
              QStringLiteral("/dde/VKRX/SYSTEM"));
    EXPECT_TRUE(fitsBusName(ddeBusName(QString(60, QLatin1Char('x')))));
    EXPECT_FALSE(fitsBusName(ddeBusName(QString(60, QChar(0x00E4)))));
}
