#pragma once
// The program's entry: makes the application object, processes the command
// line and, for a normal run, runs the start-up, the event loop and the end
// of the run. Answers the process's exit code.
#include "shell/tessarin_app_shell_export.h"

namespace tessarin::shell {

TESSARIN_APP_SHELL_EXPORT int START(int argc, char** argv);

} // namespace tessarin::shell
