/*
 * Process-wide clock. A fixed instant set by a test wins; otherwise real time runs, optionally
 * sped up by a factor counted from the moment useRealTime was called. One mutex guards the fixed
 * instant, the speed and the start.
 */
#include "core/clock.h"

#include <cstdint>
#include <mutex>

namespace tessarin {
namespace {

std::mutex gMutex;
std::optional<Clock::TimePoint> gFixed;
// A clock that runs faster than real time starts from the real instant it
// was set at.
double gSpeed = 1.0;
Clock::TimePoint gRealStart;

} // namespace

Clock::TimePoint Clock::now() {
    std::lock_guard lock(gMutex);
    if (gFixed)
        return *gFixed;
    const TimePoint real = std::chrono::system_clock::now();
    // At speed 1 the real time is returned directly, so gRealStart is never consulted.
    if (gSpeed == 1.0)
        return real;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(real - gRealStart);
    // Elapsed real time is scaled in microseconds and truncated. Example: speed 10 and 2 s real
    // since the start give start + 20 s.
    return gRealStart +
           std::chrono::microseconds(static_cast<std::int64_t>(double(elapsed.count()) * gSpeed));
}

void Clock::setFixed(TimePoint instant) {
    std::lock_guard lock(gMutex);
    gFixed = instant;
}

void Clock::advance(std::chrono::milliseconds by) {
    std::lock_guard lock(gMutex);
    if (gFixed)
        *gFixed += by;
}

void Clock::useRealTime(double factor) {
    std::lock_guard lock(gMutex);
    gFixed.reset();
    // A zero or negative factor falls back to the plain real clock.
    gSpeed = factor > 0 ? factor : 1.0;
    gRealStart = std::chrono::system_clock::now();
}

bool Clock::isFixed() {
    std::lock_guard lock(gMutex);
    return gFixed.has_value();
}

double Clock::speed() {
    std::lock_guard lock(gMutex);
    // A fixed clock does not run by itself, so it reports 1.
    return gFixed ? 1.0 : gSpeed;
}

} // namespace tessarin
