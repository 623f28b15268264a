/*
 * Ignores SIGXFSZ, so a write past the file-size limit fails with EFBIG instead of killing the
 * process.
 */
#include "core/file_size_signal.h"

#include <csignal>

namespace tessarin {

void ignoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace tessarin
