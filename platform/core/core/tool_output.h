#pragma once
// What every command-line tool does with what it writes: it is written whole,
// or the tool says in German which output lost bytes and ends with a failure,
// so that a cut output (a full disk, the limit `ulimit -f` sets, a device
// that refuses) is never taken for a finished one. Standard library and POSIX
// only, so that the tools with and without Qt share it.
#include "core/tessarin_core_export.h"

#include <string>
#include <string_view>

namespace tessarin {

// The work of a tool's main, with main's arguments; answers the exit code.
using ToolBody = int (*)(int argc, char** argv);

// Runs a tool: ignores SIGXFSZ first (a write past the file-size limit then
// fails instead of ending the tool), runs `body`, then flushes standard
// output and checks that it took every byte, the closing included. Answers
// body's exit code while every output was written whole; otherwise, with a
// German line on standard error naming standard output (and the file it
// leads to), body's own failure code or 1.
[[nodiscard]] TESSARIN_CORE_EXPORT int runTool(int argc, char** argv, ToolBody body);

// Writes all of `bytes` to the descriptor, going on after a short write or
// an interruption. Answers 0, or the errno of the write that failed.
[[nodiscard]] TESSARIN_CORE_EXPORT int writeAll(int fd, std::string_view bytes);

// The German line that says `file` was not written whole, and why (`error`,
// an errno value; 0 when it is not known).
TESSARIN_CORE_EXPORT std::string cutFileMessage(const std::string& file, int error);

// For an output a tool writes beside its answer (a journal): says on
// standard error that `file` was not written whole, and makes runTool
// answer a failure.
TESSARIN_CORE_EXPORT void reportCutFile(const std::string& file, int error);

// For output written to standard output past C's and C++'s streams (with
// writeAll) that found it refused with `error` (an errno): runTool reports
// standard output as cut, for that cause.
TESSARIN_CORE_EXPORT void markStandardOutputCut(int error);

} // namespace tessarin
