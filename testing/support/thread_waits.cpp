/*
 * Reads a thread's count of voluntary context switches from Linux's per-thread status file; the
 * count grows each time the thread blocks. The watch records the count at construction and polls
 * until it rises.
 */
#include "support/thread_waits.h"

#include <fstream>
#include <string>
#include <thread>

namespace tessarin::testing {

ThreadWaitWatch::ThreadWaitWatch(pid_t thread) : thread_(thread), start_(waits()) {}

bool ThreadWaitWatch::sawAWait(std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const long now = waits();
        // A vanished thread (-1) answers false, and a count above the start answers true.
        if (now < 0 || now > start_)
            return now > start_;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Polls every 200 microseconds until the deadline.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

long ThreadWaitWatch::waits() const {
    std::ifstream status("/proc/" + std::to_string(thread_) + "/status");
    const std::string label = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, label.size(), label) == 0)
            return std::stol(line.substr(label.size()));
    return -1;
}

} // namespace tessarin::testing
