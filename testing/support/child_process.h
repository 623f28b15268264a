#pragma once
// The end of a child process that a test forked. Standard library and POSIX
// only, so the engine's tests use it without Qt.
#include <chrono>

#include <sys/types.h>

namespace tessarin::testing {

// What exitStatusOf answers for a child that did not exit.
inline constexpr int endedBySignal = -1;
inline constexpr int killedAfterTheBound = -2;

// Waits for the forked `child` to end, at most `bound`, and answers its exit
// status. A child still running when the bound runs out is killed, so that
// no test leaves a process behind.
int exitStatusOf(pid_t child, std::chrono::milliseconds bound = std::chrono::seconds(30));

} // namespace tessarin::testing
