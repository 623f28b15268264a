#pragma once
// Which environment variables tell GoogleTest how to run a test program.
#include <string_view>

namespace tessarin::testing {

// Whether GoogleTest reads the environment variable `variable` (NAME=value):
// its flags (GTEST_FILTER, GTEST_REPEAT, GTEST_SHUFFLE, GTEST_BRIEF,
// GTEST_OUTPUT, ...), the shard a CTest or CI run gives the program
// (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX, GTEST_SHARD_STATUS_FILE), and what a
// test runner names for it (a filter, fail-fast, an XML file, the premature
// exit file). A test program that starts another test program leaves them
// out, as they speak of its own run.
bool steersGoogleTest(std::string_view variable);

} // namespace tessarin::testing
