#pragma once
// Where the tests find the repository's test data and the programs built
// beside them. Both are fixed when the build is configured, so a test runs
// the same from ctest, from the build folder or by hand.
#include <filesystem>
#include <string>
#include <string_view>

namespace tessarin::testing {

// A file or folder under testing/data, e.g. testData("xbase/fixtures/test.dbf").
std::filesystem::path testData(std::string_view relative);

// A program built into the build's bin folder.
std::filesystem::path builtProgram(std::string_view name);

// Runs a shell command and answers what it printed on standard output;
// `exitCode` gets the wait status (0 when the command succeeded).
std::string commandOutput(const std::string& command, int& exitCode);

// `text` quoted for the shell, whatever it holds.
std::string shellQuoted(std::string_view text);

} // namespace tessarin::testing
