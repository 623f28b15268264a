/*
 * Tests a single table of named values, whose names match in any case, umlauts included. Storing
 * an invalid QVariant removes a name, and an object stored with SetGlobalObject reads as nil once
 * it is destroyed or when it is asked for as the wrong class. AxitGlobal empties the table, may
 * run twice and leaves it usable. A shared library reaches the same table through the probe
 * functions, including what AxitGlobal cleared.
 */
#include "fennick/named_globals.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace tessarin::fennick {

// From a shared library that links the globals itself.
QVariant probeGetGlobal(const QString& name);
// Defined in a shared library that links the globals itself; through these the test reads and
// writes the table from that side.
void probeSetGlobal(const QString& name, const QVariant& value);

namespace {

class NamedGlobals : public ::testing::Test {
protected:
    // Emptying the table after every test keeps values from leaking into the next.
    void TearDown() override { AxitGlobal(); }
};

TEST_F(NamedGlobals, AnswersTheLastValueStoredUnderANameOfAnyCase) {
    EXPECT_FALSE(GetGlobal("CPRGPATH").isValid());
    SetGlobal("cPrgPath", QStringLiteral("/opt/VUV/"));
    EXPECT_EQ(GetGlobal("CPRGPATH").toString(), "/opt/VUV/");
    SetGlobal("CPRGPATH", 42);
    EXPECT_EQ(GetGlobal("cprgpath").toInt(), 42);
    // Umlauts fold with the fixed map as well.
    SetGlobal("größe", 1);
    // Only ö changes case here; ß is written the same on both sides.
    EXPECT_EQ(GetGlobal("GRÖßE").toInt(), 1);
}

TEST_F(NamedGlobals, NilRemovesAName) {
    SetGlobal("A", 1);
    SetGlobal("A", QVariant());
    EXPECT_FALSE(GetGlobal("A").isValid());
}

TEST_F(NamedGlobals, ADestroyedWindowReadsAsNil) {
    auto* window = new QWidget;
    SetGlobalObject("OSTATUSBAR", window);
    EXPECT_EQ(GetGlobalObject<QWidget>("oStatusBar"), window);
    EXPECT_EQ(GetGlobal("OSTATUSBAR").value<QObject*>(), window);
    // Asking for the wrong class gives nothing rather than a bad cast.
    auto* other = new QObject;
    SetGlobalObject("OTHER", other);
    EXPECT_EQ(GetGlobalObject<QWidget>("OTHER"), nullptr);
    delete other;
    delete window;
    // The entry reads as invalid after the delete without the test clearing it.
    EXPECT_FALSE(GetGlobal("OSTATUSBAR").isValid());
    EXPECT_EQ(GetGlobalObject<QWidget>("OSTATUSBAR"), nullptr);
}

TEST_F(NamedGlobals, AxitGlobalReleasesEverythingAndMayBeCalledTwice) {
    SetGlobal("A", 1);
    QObject object;
    SetGlobalObject("B", &object);
    AxitGlobal();
    EXPECT_FALSE(GetGlobal("A").isValid());
    EXPECT_FALSE(GetGlobal("B").isValid());
    // A second call on an already empty table must do no harm, and the table must take new values
    // afterwards.
    AxitGlobal();
    SetGlobal("A", 2);
    EXPECT_EQ(GetGlobal("A").toInt(), 2);
}

TEST_F(NamedGlobals, AreOneTableForTheProgramAndItsSharedLibraries) {
    SetGlobal("CPRGPATH", QStringLiteral("/opt/VUV/"));
    EXPECT_EQ(probeGetGlobal("cPrgPath").toString(), "/opt/VUV/");
    probeSetGlobal("OINI", 7);
    EXPECT_EQ(GetGlobal("OINI").toInt(), 7);
    AxitGlobal();
    EXPECT_FALSE(probeGetGlobal("OINI").isValid());
}

} // namespace

} // namespace tessarin::fennick
