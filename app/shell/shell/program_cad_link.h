#pragma once
// The main window's exit reaches the CAD program through the program's CAD
// link: each call answers at once when there is no CAD program.
#include "shell/exit_sequence.h"

namespace tessarin::shell {

class ProgramCadLink : public ShellCadLink {
public:
    bool attachRunning() override;
    CadCallResult unloadModule(const QString& module) override;
    CadCallResult quit() override;
    CadCallResult makeVisible() override;
    CadCallResult bringToFront() override;
};

} // namespace tessarin::shell
