#pragma once
// Time for the CAD program: the 30-second limit of the retry rule, counted on
// the injectable clock from the first attempt, and the pause between two
// attempts. A pause sleeps and lets timers and D-Bus run meanwhile (so the
// program's own services still answer), but no user input; on a fixed clock
// it moves the clock on instead of waiting for real. Once the program is
// asked to quit, every deadline has passed and no pause waits.
#include "services/tessarin_app_services_export.h"

#include <chrono>

#include "core/clock.h"

namespace tessarin::cadlink {

inline constexpr std::chrono::seconds retryLimit{30};
inline constexpr std::chrono::milliseconds pauseBetweenAttempts{100};

class TESSARIN_APP_SERVICES_EXPORT RetryDeadline {
public:
    RetryDeadline() : start_(Clock::now()) {}
    // More than the limit has passed since the deadline was made, or the
    // program is asked to quit.
    bool expired() const;
    // How long one call may wait for its answer, in real milliseconds: what
    // is left until the limit, but at least a second, so that the one last
    // attempt still has time to be answered.
    int remainingRealMs() const;

private:
    Clock::TimePoint start_;
};

// Waits `clockTime` on the clock: sleeping with timers and D-Bus running,
// without user input, until the time is up or the program is asked to quit.
void waitOnClock(std::chrono::milliseconds clockTime);

} // namespace tessarin::cadlink
