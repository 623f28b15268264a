#pragma once
// What a program that writes files does first: a write past the process's
// limit on the size of its files (`ulimit -f`) then fails with an error the
// program reports in German, as a full disk does, instead of the signal the
// limit sends ending the process without a word, half-way through a write.
#include "core/tessarin_core_export.h"

namespace tessarin {

// Ignores SIGXFSZ for the rest of the process's life, and for the programs
// it starts (they keep the setting across exec).
TESSARIN_CORE_EXPORT void ignoreFileSizeSignal();

} // namespace tessarin
