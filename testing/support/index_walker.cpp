/*
 * Runs the Perl walker through the shell and parses what it prints. walkerCommand builds the
 * quoted command line. walkIndexEach reads the walker's output through popen and passes each
 * "key|recno" line to a callback. walkIndex gathers those entries into a vector. walkIndexLines
 * keeps the raw non-empty lines, read through commandOutput.
 */
#include "support/index_walker.h"

#include "support/test_data.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tessarin::testing {

namespace {

std::string walkerCommand(const std::filesystem::path& file, const std::vector<std::string>& arguments) {
    std::string command =
        "perl " + shellQuoted(testData("xbase/walk_index.pl").string()) + " " + shellQuoted(file.string());
    for (const std::string& argument : arguments)
        command += " " + shellQuoted(argument);
    // Standard error is discarded, so only the walker's output lines reach the reader.
    return command + " 2>/dev/null";
}

} // namespace

bool indexWalkerAvailable() {
    return std::system("perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0;
}

std::vector<std::pair<std::string, std::uint32_t>>
walkIndex(const std::filesystem::path& file, const std::vector<std::string>& arguments, int& exitCode) {
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    exitCode = walkIndexEach(file, arguments, [&](std::string_view key, std::uint32_t recno) {
        entries.emplace_back(key, recno);
    });
    return entries;
}

int walkIndexEach(const std::filesystem::path& file, const std::vector<std::string>& arguments,
                  const std::function<void(std::string_view key, std::uint32_t recno)>& each) {
    FILE* pipe = ::popen(walkerCommand(file, arguments).c_str(), "r");
    if (!pipe)
        return -1;
    std::string line;
    char chunk[4096];
    auto takeLine = [&] {
        // Splitting at the last bar keeps a key that holds bars whole: "a|b|7" gives the key "a|b"
        // and the record 7.
        const auto bar = line.rfind('|');
        // A line without a bar is dropped without reaching the callback.
        if (bar != std::string::npos)
            each(std::string_view(line).substr(0, bar), std::uint32_t(std::stoul(line.substr(bar + 1))));
        line.clear();
    };
    // fgets may hand a long line over in pieces of up to 4095 characters, which build up in `line`
    // until its newline arrives.
    while (std::fgets(chunk, sizeof chunk, pipe)) {
        line += chunk;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            takeLine();
        }
    }
    // A last line without a trailing newline is still taken.
    if (!line.empty())
        takeLine();
    // pclose answers the shell's wait status, not a plain exit code.
    return ::pclose(pipe);
}

std::vector<std::string> walkIndexLines(const std::filesystem::path& file) {
    int exitCode = 0;
    std::istringstream lines(commandOutput(walkerCommand(file, {}), exitCode));
    std::vector<std::string> out;
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            out.push_back(line);
    return out;
}

} // namespace tessarin::testing
