#pragma once
// The program's clock stood still for the life of a test, so that only the
// test moves it on (Clock::advance) and no test waits for real time; the
// real clock again afterwards, also after a failed assertion.
#include "core/clock.h"

#include <chrono>

namespace tessarin::testing {

class FixedClock {
public:
    FixedClock() { Clock::setFixed(Clock::TimePoint(std::chrono::hours(500000))); }
    ~FixedClock() { Clock::useRealTime(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace tessarin::testing
