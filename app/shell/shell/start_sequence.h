#pragma once
// The start-up, event loop and end of a normal run, in its fixed order:
// runtime settings, main window, welcome window, data checks, globals and
// the CAD program, the DDE server, the main window's place, status bar and
// run-time menu items, the project table, then the main window with the
// project explorer and the event loop. When the program is asked to quit
// (or its main window is gone) during a step, no further step runs: the
// welcome window closes, the globals are released and the run ends.
#include "shell/start_steps.h"
#include "shell/tessarin_app_shell_export.h"

#include <functional>
#include <initializer_list>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT StartSequence {
public:
    explicit StartSequence(StartSteps& steps) : steps_(steps) {}

    // Answers the exit code of the run: the event loop's, 0 when the run was
    // ended before it, or 1 when the project table cannot be made.
    int run();

    // The smallest place and size the main window opens with.
    static WindowGeometry withMinimums(const WindowGeometry& stored);

private:
    // Runs the steps in their order; false when the run must end after one.
    bool runUntilEnded(std::initializer_list<std::function<void()>> steps);
    int endBeforeTheLoop();
    void insertRunTimeMenuItems();

    StartSteps& steps_;
    bool welcomeUp_ = false;
};

} // namespace tessarin::shell
