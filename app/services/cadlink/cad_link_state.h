#pragma once
// The link to the CAD program, one per process and used on the GUI thread
// only: the attached application object, its release text, the caption of
// its main window as the last ACADCMD read it, and whether there is a CAD
// program to wait for at all. Without one ("LoadMap" "0", nothing
// registered, nothing that could be started, one that never answered at
// start, or one that has left the bus since) every AutoCAD function answers
// its give-up value at once.
#include "ipc/automation_object.h"
#include "services/tessarin_app_services_export.h"

#include <QString>
#include <optional>

namespace tessarin::cadlink {

struct CadLinkState {
    ipc::AutomationObject GOACAD;
    QString GCACADVER;
    std::optional<QString> GCACADCAPTION;
    bool cadProgramPresent = false;
    // The program left the bus without being told to quit, and no box has
    // said so yet (cad_program_watch.h).
    bool cadProgramLost = false;
};

TESSARIN_APP_SERVICES_EXPORT CadLinkState& cadLink();

// The release tests on GCACADVER: plain substring tests.
bool isRelease15();
TESSARIN_APP_SERVICES_EXPORT bool isRelease14();

} // namespace tessarin::cadlink
