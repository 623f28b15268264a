#pragma once
// The one source of the current time. Tests fix it so that nothing depends
// on the real clock and no test waits for real time; the program never sets it.
#include <chrono>
#include <optional>

namespace tessarin {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint now();
    // Fixes now() at the given instant; advance() moves the fixed instant on.
    static void setFixed(TimePoint instant);
    static void advance(std::chrono::milliseconds by);
    static void useRealTime();
    static bool isFixed();
};

} // namespace tessarin
