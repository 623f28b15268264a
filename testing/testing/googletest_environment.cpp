/*
 * Checks a NAME=value entry against GoogleTest's two name prefixes and two exact names.
 */
#include "testing/googletest_environment.h"

#include <algorithm>
#include <iterator>

namespace tessarin::testing {

bool steersGoogleTest(std::string_view variable) {
    static constexpr std::string_view prefixes[] = {"GTEST_", "TESTBRIDGE_"};
    static constexpr std::string_view names[] = {"XML_OUTPUT_FILE", "TEST_PREMATURE_EXIT_FILE"};
    // The name is the part before '=', or the whole text when there is no '='. GTEST_FILTER=A.*
    // matches by prefix, while XML_OUTPUT_FILE_2 does not match at all.
    const std::string_view name = variable.substr(0, variable.find('='));
    return std::ranges::any_of(prefixes,
                               [name](std::string_view prefix) { return name.starts_with(prefix); }) ||
           std::ranges::find(names, name) != std::end(names);
}

} // namespace tessarin::testing
