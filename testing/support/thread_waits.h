#pragma once
// Tells when a thread, of this process or of another, has gone to wait: a
// test that must act while the other side waits for a lock or a busy
// database watches that side's thread instead of sleeping a fixed time,
// which a busy machine outlasts. Standard library and Linux only, so the
// engine's tests use it without Qt.
#include <chrono>

#include <sys/types.h>

namespace tessarin::testing {

class ThreadWaitWatch {
public:
    // Counts the waits of `thread` (a process id is its main thread) from
    // now on.
    explicit ThreadWaitWatch(pid_t thread);

    // Whether the thread has gone to wait since the watch began, waiting for
    // that at most `bound`. Use it once the thread has nothing left to wait
    // for on its way but the wait the test means.
    bool sawAWait(std::chrono::milliseconds bound = std::chrono::seconds(20)) const;

private:
    // The thread's voluntary context switches so far; -1 once it is gone.
    long waits() const;

    pid_t thread_;
    long start_;
};

} // namespace tessarin::testing
