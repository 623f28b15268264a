#pragma once
// A process of its own that holds an index file's update (its lock) until
// told to give it back, for tests of what others do meanwhile. Every wait
// is bounded; a process that does not end in time is killed.
#include "xbase/index_order.h"
#include "xbase/table.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

namespace tessarin::xbase {

// The exit status of a process the test started, waiting `seconds` at most;
// a process that did not end by then is killed and answers -1.
inline int finishWithin(pid_t pid, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads a byte from the pipe, waiting 30 seconds at most; false when none
// came (the writer ended or the bound passed).
inline bool readWithin(int fd, char& c) {
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, 30000) == 1 && ::read(fd, &c, 1) == 1;
}

class IndexHolder {
public:
    // `open` opens the table in the new process; `pick` chooses its file.
    // `beforeGivingBack`, when given, runs in that process on release while
    // it still holds the file (a look at the table meanwhile); false makes
    // the process end with 5.
    IndexHolder(const std::function<std::unique_ptr<Table>()>& open,
                const std::function<IndexFile&(Table&)>& pick,
                const std::function<bool(Table&)>& beforeGivingBack = {}) {
        if (::pipe(held_) != 0 || ::pipe(release_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            auto t = open();
            if (!t)
                ::_exit(1);
            IndexFile& file = pick(*t);
            if (!file.beginUpdate() || ::write(held_[1], "h", 1) != 1)
                ::_exit(2);
            char c;
            if (!readWithin(release_[0], c))
                ::_exit(3);
            if (beforeGivingBack && !beforeGivingBack(*t))
                ::_exit(5);
            ::_exit(file.endUpdate() && t->close() ? 0 : 4);
        }
    }
    ~IndexHolder() {
        if (pid_ > 0 && !ended_)
            (void)release();
        for (int fd : {held_[0], held_[1], release_[0], release_[1]})
            ::close(fd);
    }
    IndexHolder(const IndexHolder&) = delete;
    IndexHolder& operator=(const IndexHolder&) = delete;

    // Waits until the process holds the file; false when it does not in time.
    bool held() {
        char c;
        return pid_ > 0 && readWithin(held_[0], c);
    }
    // Lets it give the file back and end; its exit status (-1 when killed).
    int release() {
        ended_ = true;
        if (::write(release_[1], "r", 1) != 1)
            ::kill(pid_, SIGKILL);
        return finishWithin(pid_, 60);
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int held_[2] = {-1, -1};
    int release_[2] = {-1, -1};
};

} // namespace tessarin::xbase
