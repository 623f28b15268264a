#pragma once
// The start-up, event loop and end of a normal run, in its fixed order:
// runtime settings, main window, welcome window, data checks, globals and
// the CAD program, the DDE server, the main window's place, status bar and
// run-time menu items, the project table, then the main window with the
// project explorer and the event loop.
#include "shell/start_steps.h"

class StartSequence {
public:
    explicit StartSequence(StartSteps& steps) : steps_(steps) {}

    // Answers the exit code of the run: the event loop's, or 1 when the
    // project table cannot be made.
    int run();

    // The smallest place and size the main window opens with.
    static WindowGeometry withMinimums(const WindowGeometry& stored);

private:
    void addStatusItems();
    void insertRunTimeMenuItems();

    StartSteps& steps_;
};
