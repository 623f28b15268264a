#pragma once
// The memory display of the help menu: the installation's internal build
// and three memory figures in an information box; and MEMCHECK, the heap
// check after the start-up's data checks.
#include "shell/tessarin_app_shell_export.h"

#include <QString>

class QWidget;

namespace tessarin::shell {

struct MemoryFigures {
    qint64 free = 0;    // memory the machine can still give this program
    qint64 largest = 0; // the largest free block inside the heaps (see heap_report.h)
    qint64 used = 0;    // heap memory in use by this program
};

MemoryFigures memoryFigures();

// The heap memory in use, as the allocator counts it (no file is read).
qint64 heapMemoryInUse();

// "15." + the date of "DOPK67.ARX" in `prgFolder` + "." + the date of the
// program's executable `executable`, each "ddMMyyyy" or "000" when the file
// is missing.
TESSARIN_APP_SHELL_EXPORT QString internalBuild(const QString& prgFolder, const QString& executable);

// The box text for a build and the figures.
QString memoryText(const QString& build, const MemoryFigures& figures);

// Shows the box owned by `owner`, then gives free heap memory back.
TESSARIN_APP_SHELL_EXPORT void SHOWMEMORY(QWidget* owner);

// Checks the allocator's report of its heaps (heapCheck) before and after
// giving free memory back; a box only when a check fails. `routine` and
// `line` name the caller.
TESSARIN_APP_SHELL_EXPORT void MEMCHECK(const QString& routine, int line);

} // namespace tessarin::shell
