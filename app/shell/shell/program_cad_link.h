#pragma once
// The main window's exit reaches the CAD program through the program's CAD
// link: each call answers at once when there is no CAD program.
#include "shell/exit_sequence.h"

namespace tessarin::shell {

class ProgramCadLink : public base::ShellCadLink {
public:
    bool attachRunning() override;
    base::CadCallResult unloadModule(const QString& module) override;
    base::CadCallResult quit() override;
    base::CadCallResult makeVisible() override;
    base::CadCallResult bringToFront() override;
};

} // namespace tessarin::shell
