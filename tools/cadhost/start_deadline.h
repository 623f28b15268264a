#pragma once
// A bound on the stand-in's start. Registering on the session bus is a
// blocking call, and one whose bus goes away in the middle of it can wait for
// ever; a stand-in that has not started within the bound cannot be reached by
// anybody, so the action given (ending the process) runs instead of leaving
// it behind.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tessarin::cadhost {

class StartDeadline {
public:
    StartDeadline(std::chrono::milliseconds bound, std::function<void()> whenMissed);
    StartDeadline(const StartDeadline&) = delete;
    StartDeadline& operator=(const StartDeadline&) = delete;
    // The start has ended, in time or not: the action no longer runs.
    ~StartDeadline();

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool started_ = false;
    std::thread watch_;
};

} // namespace tessarin::cadhost
