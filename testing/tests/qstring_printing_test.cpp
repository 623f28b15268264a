// The printers that every test with Qt gets through <gtest/gtest.h>; named
// here too, so that the header check compiles them with this test's flags.
#include "gtest/internal/custom/gtest-printers.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A failed assertion shows the texts it compared, not their bytes.
TEST(QStringPrinting, AFailedAssertionShowsTheText) {
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Größe")), "\"Größe\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}),
              "{ \"Ja\", \"Nein\" }");
}

} // namespace
