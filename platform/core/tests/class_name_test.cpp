/*
 * Checks that unqualifiedClassName keeps only the text after the last "::".
 */
#include "core/class_name.h"

#include <gtest/gtest.h>

using namespace tessarin;

TEST(UnqualifiedClassName, DropsEveryNamespaceAndKeepsTheClassAsSpelled) {
    const struct {
        std::string_view qualified;
        std::string_view expected;
    } cases[] = {
        {"tessarin::registry::Class_HKCU", "Class_HKCU"},
        {"tessarin::settings::wdlgExtras", "wdlgExtras"},
        {"tessarin::registry::_Class_Registry", "_Class_Registry"},
        {"wdlgExtras", "wdlgExtras"},
        {"::Class_HKLM", "Class_HKLM"},
        {"", ""},
    };
    // A leading "::", a leading underscore and the empty name are covered; the streamed input
    // names a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(unqualifiedClassName(c.qualified), c.expected) << c.qualified;
}
