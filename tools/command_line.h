#pragma once
// How a command-line tool answers its command line: the usage asked for
// ("--help" or "-h" alone) goes to standard output with 0, whatever else the
// tool needs (a display, a bus); a call it does not understand says what is
// wrong, then the usage, on standard error with 2.
#include <cstdio>
#include <cstring>
#include <string>

namespace tessarin::tools {

inline constexpr int wrongCallExitCode = 2;

inline bool asksForUsage(int argc, char** argv) {
    return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

inline int showUsage(const std::string& usage) {
    std::fputs(usage.c_str(), stdout);
    return 0;
}

inline int wrongCall(const std::string& what, const std::string& usage) {
    std::fprintf(stderr, "%s\n%s", what.c_str(), usage.c_str());
    return wrongCallExitCode;
}

} // namespace tessarin::tools
