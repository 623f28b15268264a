#include "support/child_process.h"

#include <algorithm>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

namespace tessarin::testing {

int exitStatusOf(pid_t child, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    auto pause = std::chrono::microseconds(100);
    int status = 0;
    pid_t ended = ::waitpid(child, &status, WNOHANG);
    while (ended == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
        ended = ::waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return killedAfterTheBound;
    }
    return ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : endedBySignal;
}

} // namespace tessarin::testing
