// The program as the start benchmark runs it: the real start-up, with every
// box answered at once by its default button, since nobody sits at the
// offscreen desktop (a first start tells the user that it makes the line
// types and extends the CAD program's support path). What the boxes said
// goes to standard error, so that a run shows what a user would have read.
#include "gui/scripted_message_service.h"
#include "shell/start.h"

#include <cstdio>

int main(int argc, char** argv) {
    const tessarin::gui::ScopedScriptedMessages boxes;
    const int exitCode = tessarin::shell::START(argc, argv);
    for (const tessarin::gui::MessageBoxRequest& box : boxes->boxes())
        std::fprintf(stderr, "box answered: %s\n", qPrintable(box.caption));
    return exitCode;
}
