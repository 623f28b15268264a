#pragma once
// What the C library's allocator reports of its heaps (one per arena): the
// free chunks by size class, the free totals and the memory each heap took
// from the system. It gives the memory display its largest free block and
// MEMCHECK its consistency check.
#include "shell/tessarin_app_shell_export.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace tessarin::shell {

struct HeapFreeClass {
    qint64 smallest = 0; // the smallest and largest chunk of the class
    qint64 largest = 0;
    qint64 total = 0;
    qint64 count = 0;
};

struct HeapArena {
    QList<HeapFreeClass> classes; // every listed class, the unsorted chunks included
    qint64 fastCount = 0;         // the free totals as the allocator sums them;
    qint64 fastSize = 0;          // "rest" holds the top chunk as one block
    qint64 restCount = 0;
    qint64 restSize = 0;
    qint64 systemSize = 0; // memory the heap holds from the system
};

struct HeapReport {
    bool read = false; // false: the allocator gave no readable report
    QList<HeapArena> heaps;
};

// The report of this process's allocator now.
TESSARIN_APP_SHELL_EXPORT HeapReport currentHeapReport();
// Replaces where currentHeapReport() takes its report from, so that a test
// can hand the checks a heap that does not agree with itself; an empty
// function gives the allocator's own report back.
TESSARIN_APP_SHELL_EXPORT void setHeapReportSource(std::function<HeapReport()> source);
// A report as the allocator writes it (its XML form).
TESSARIN_APP_SHELL_EXPORT HeapReport parseHeapReport(const QByteArray& xml);

// The largest free block of any heap in bytes: a free chunk or the free top
// of a heap, whichever is larger.
TESSARIN_APP_SHELL_EXPORT qint64 largestFreeBlock(const HeapReport& report);

// Checks that the report agrees with itself: 0 when it does; otherwise
// 1 no report, 2 a size class whose total its count and sizes cannot give,
// 3 free chunks that do not add up to the heap's free totals, 4 more free
// memory than the heap holds from the system.
TESSARIN_APP_SHELL_EXPORT int heapCheck(const HeapReport& report);

} // namespace tessarin::shell
