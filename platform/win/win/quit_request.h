#pragma once
#include "win/tessarin_win_export.h"
// The request to end the program, as the quit message of the message queue
// was on Windows: an automation client's QUIT asks for it. Once it is made,
// every wait of the program ends at once (event_wait.h), the event loops
// that run end, no further box is shown, the start goes no further and the
// run ends. It is never taken back within a run.
namespace tessarin::win {

class TESSARIN_WIN_EXPORT QuitRequest {
public:
    // Makes the request and ends the event loops that run (the main loop and
    // the nested loops of modal boxes). Idempotent.
    static void request();
    static bool requested();

    // Forgets the request; for tests, which play many runs in one process.
    static void forget();
};

} // namespace tessarin::win
