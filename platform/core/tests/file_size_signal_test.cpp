#include "core/file_size_signal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <unistd.h>

using namespace tessarin;

// A process that starts as `ulimit -f` leaves it (a limit, and the limit's
// signal at its default, which ends a process) and ignores the signal: its
// write past the limit fails with the error a program can report, and the
// process goes on.
TEST(FileSizeSignal, AWritePastTheLimitFailsInsteadOfEndingTheProcess) {
    const auto writePastTheLimit = [] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ignoreFileSizeSignal();
        std::FILE* file = std::tmpfile();
        if (!file)
            std::_Exit(2);
        const char bytes[32] = {};
        const bool refused = ::pwrite(fileno(file), bytes, sizeof bytes, 16) < 0 && errno == EFBIG;
        std::fputs(refused ? "refused\n" : "written\n", stderr);
        std::_Exit(refused ? 0 : 1);
    };
    EXPECT_EXIT(writePastTheLimit(), ::testing::ExitedWithCode(0), "refused");
}
