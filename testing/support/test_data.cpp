/*
 * Builds paths from the data and bin folders fixed when the build is configured, runs shell
 * commands to capture what they print, and quotes text for the shell.
 */
#include "support/test_data.h"

#include <cstdio>

namespace tessarin::testing {

std::filesystem::path testData(std::string_view relative) {
    return std::filesystem::path(TESSARIN_TEST_DATA_DIR) / relative;
}

std::filesystem::path builtProgram(std::string_view name) {
    return std::filesystem::path(TESSARIN_BIN_DIR) / name;
}

std::string commandOutput(const std::string& command, int& exitCode) {
    std::string output;
    // popen runs the command through the shell, and only its standard output reaches the pipe.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return output;
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    // pclose answers the command's wait status, or -1 when it fails.
    exitCode = ::pclose(pipe);
    return output;
}

std::string shellQuoted(std::string_view text) {
    // Single quotes keep every character literal. A quote inside becomes '\'' (close, escaped
    // quote, reopen), so it's turns into 'it'\''s'.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

} // namespace tessarin::testing
