#pragma once
// System calls a test's child process answers as a system without a
// feature would (a file system that makes no file without a name), or that
// end it, so that a test sees a path that its own machine does not take.
// Each holds for the rest of the process (seccomp); a test sets it in a
// forked child. A child that cannot set it ends with exit status 90.
// Standard library and Linux only, so the engine's tests use it without Qt.
#include <cstdint>

namespace tessarin::testing {

// From now on this process's calls `call` whose argument `arg` has the bits
// of `value` set (or, `whole`, is `value`) fail with `error`.
void refuseCalls(int call, int arg, std::uint32_t value, bool whole, int error);

// From now on this process cannot make a file without a name (O_TMPFILE),
// as on a file system that refuses it (a network one).
void refuseFilesWithoutName();

// From now on a listing of a folder's names ends this process (SIGSYS).
void endOnFolderListing();

} // namespace tessarin::testing
