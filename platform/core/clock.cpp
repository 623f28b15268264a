/*
 * Process-wide source of "now": the real system clock unless a test has fixed an instant. One
 * mutex guards that optional instant, so every thread sees the same value.
 */
#include "core/clock.h"

#include <mutex>

namespace tessarin {
namespace {

std::mutex gMutex;
std::optional<Clock::TimePoint> gFixed;

} // namespace

Clock::TimePoint Clock::now() {
    std::lock_guard lock(gMutex);
    return gFixed ? *gFixed : std::chrono::system_clock::now();
}

void Clock::setFixed(TimePoint instant) {
    std::lock_guard lock(gMutex);
    gFixed = instant;
}

void Clock::advance(std::chrono::milliseconds by) {
    std::lock_guard lock(gMutex);
    // While real time runs, advance does nothing.
    if (gFixed)
        *gFixed += by;
}

void Clock::useRealTime() {
    std::lock_guard lock(gMutex);
    gFixed.reset();
}

bool Clock::isFixed() {
    std::lock_guard lock(gMutex);
    return gFixed.has_value();
}

} // namespace tessarin
