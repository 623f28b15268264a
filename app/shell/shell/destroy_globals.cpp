#include "shell/destroy_globals.h"

#include "base/common_helpers.h"
#include "base/init_globals.h"
#include "fennick/named_globals.h"

namespace tessarin::shell {

void DESTROYGLOBALS() {
    // A second call finds the log closed and writes no second end line.
    if (tessarin::base::programState().log)
        tessarin::base::LOGGING(QStringLiteral("Ende..."));
    tessarin::base::releaseProgramState();
    tessarin::fennick::AxitGlobal();
}

} // namespace tessarin::shell
