/*
 * Forks test children and reports how they ended. exitStatusOf polls waitpid until the child ends
 * or a deadline passes, and kills the child then. exitStatusOfForked starts a child, runs the
 * given function in it, and hands the pid to exitStatusOf. The user and file-size variants wrap
 * exitStatusOfForked and set things up inside the child before the work runs.
 * folderEveryUserReaches climbs from the temporary folder towards the root, checking that others
 * may pass each folder.
 */
#include "support/child_process.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessarin::testing {

int exitStatusOf(pid_t child, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    auto pause = std::chrono::microseconds(100);
    int status = 0;
    pid_t ended = ::waitpid(child, &status, WNOHANG);
    while (ended == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pause);
        // The pause doubles from 100 µs up to a 20 ms cap: 100, 200, 400 … 12800, then 20000 for
        // every further poll.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
        ended = ::waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return killedAfterTheBound;
    }
    // A waitpid error (-1) and a child ended by a signal both answer endedBySignal.
    return ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : endedBySignal;
}

int exitStatusOfForked(const std::function<int()>& inTheChild) {
    const pid_t child = ::fork();
    if (child == 0)
        std::_Exit(inTheChild());
    return child < 0 ? endedBySignal : exitStatusOf(child);
}

std::filesystem::path folderEveryUserReaches() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    // The loop ends at the root, where parent_path gives the folder itself.
    for (std::filesystem::path folder = temporary;; folder = folder.parent_path()) {
        std::error_code error;
        const auto permissions = std::filesystem::status(folder, error).permissions();
        if (error || (permissions & std::filesystem::perms::others_exec) == std::filesystem::perms::none)
            return "/tmp";
        if (folder == folder.parent_path())
            return temporary;
    }
}

int exitStatusAsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                     const std::function<int()>& work) {
    return exitStatusOfForked([&] {
        // Groups and gid are set before the uid, because once the uid is dropped the process may
        // no longer change them.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            return 126;
        return work();
    });
}

int exitStatusUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& write) {
    return exitStatusOfForked([&] {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return fileSizeLimitNotSet;
        return write();
    });
}

} // namespace tessarin::testing
