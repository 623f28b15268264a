#pragma once
// Waiting on the GUI thread. A nested event loop is no clock: once the
// program is quitting, every nested loop returns at once, so a wait built on
// one spins. These waits sleep in the event dispatcher until an event comes
// (an answer, a timer, a signal of the bus): timers and D-Bus go on
// meanwhile, so the program's own services keep answering, while user input
// waits. Each has a bound, and a quit request (quit_request.h) ends it at once.
#include "win/tessarin_win_export.h"
#include <QDeadlineTimer>
#include <functional>

namespace tessarin::win {

enum class WaitEnd { Done, TimeUp, Quit };

// Waits until `done` holds (it is asked again after each event), the
// deadline has passed, or the program is asked to quit.
TESSARIN_WIN_EXPORT WaitEnd waitUntil(const std::function<bool()>& done, QDeadlineTimer deadline);

// Sleeps `milliseconds`: TimeUp, or Quit when a quit request cut it short.
TESSARIN_WIN_EXPORT WaitEnd sleepFor(int milliseconds);

} // namespace tessarin::win
