#pragma once
// The one source of the current time. Tests fix it so that nothing depends
// on the real clock and no test waits for real time, or let it run faster
// than real time where real waiting is what they look at; the program never
// sets it.
#include "core/tessarin_core_export.h"
#include <chrono>
#include <optional>

namespace tessarin {

class TESSARIN_CORE_EXPORT Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint now();
    // Fixes now() at the given instant; advance() moves the fixed instant on.
    static void setFixed(TimePoint instant);
    static void advance(std::chrono::milliseconds by);
    // Real time again, running `factor` times as fast from this moment on
    // (1 is the plain real clock).
    static void useRealTime(double factor = 1.0);
    static bool isFixed();
    // How many clock seconds pass in one real second (1 when fixed).
    static double speed();
};

} // namespace tessarin
