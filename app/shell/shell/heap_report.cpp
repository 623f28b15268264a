/*
 * Turns the allocator's malloc_info XML into one record per heap and checks those records for
 * consistency. allocatorReport writes the XML into a separate anonymous mapping and parses it
 * there. currentHeapReport goes through a replaceable source held in a function-local static,
 * which setHeapReportSource swaps. largestFreeBlock and heapCheck read only the parsed report.
 */
#include "shell/heap_report.h"

#include <QXmlStreamReader>

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tessarin::shell {

namespace {

// The allocator keeps flag bits in the low bits of a chunk's size.
constexpr qint64 sizeFlags = 7;

// A missing or non-numeric attribute gives 0, because toLongLong answers 0 on failure.
qint64 number(const QXmlStreamAttributes& attributes, const char* name) {
    return attributes.value(QLatin1String(name)).toLongLong();
}

// The top chunk's size: what the free totals hold beyond the listed chunks.
qint64 topChunk(const HeapArena& heap) {
    qint64 listed = 0;
    for (const HeapFreeClass& sizeClass : heap.classes) {
        listed += sizeClass.total;
    }
    // Example: fast size 0 plus rest size 5000, with listed class totals of 1200, leaves a top
    // chunk of 3800. A negative result means the listed classes exceed the totals.
    return heap.fastSize + heap.restSize - listed;
}

int arenaCheck(const HeapArena& heap) {
    qint64 listedCount = 0;
    for (const HeapFreeClass& sizeClass : heap.classes) {
        // A class must hold at least one chunk, and its total must lie between count × smallest
        // and count × largest; for example, 3 chunks of 32 to 48 bytes allow totals from 96 to
        // 144.
        if (sizeClass.count <= 0 || sizeClass.smallest > sizeClass.largest ||
            sizeClass.total < sizeClass.count * sizeClass.smallest ||
            sizeClass.total > sizeClass.count * sizeClass.largest) {
            return 2;
        }
        listedCount += sizeClass.count;
    }
    // The top chunk is the one block of the totals that no class lists.
    if (listedCount + 1 != heap.fastCount + heap.restCount || topChunk(heap) < 0) {
        return 3;
    }
    if (heap.fastSize + heap.restSize > heap.systemSize) {
        return 4;
    }
    return 0;
}

HeapReport allocatorReport();

std::function<HeapReport()>& reportSource() {
    // Starts as the allocator's own report; because the static lives for the whole run, a test's
    // replacement stays until it is replaced again.
    static std::function<HeapReport()> source = allocatorReport;
    return source;
}

// The allocator's own report of this process's heaps.
HeapReport allocatorReport() {
    // The report is written into memory mapped apart from the heaps, so that
    // writing it takes nothing from the free blocks it describes.
    constexpr std::size_t room = 1 << 20;
    void* memory = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return {};
    }
    HeapReport report;
    // fmemopen makes a stream over the mapping, and ftell after the write gives how many bytes the
    // report took. A stream that cannot be opened, a failed write or an empty report leaves the
    // report unread.
    if (FILE* stream = fmemopen(memory, room, "w")) {
        const bool written = malloc_info(0, stream) == 0;
        const long size = std::ftell(stream);
        std::fclose(stream);
        if (written && size > 0) {
            report = parseHeapReport(QByteArray(static_cast<const char*>(memory), qsizetype(size)));
        }
    }
    munmap(memory, room);
    return report;
}

} // namespace

HeapReport currentHeapReport() {
    return reportSource()();
}

void setHeapReportSource(std::function<HeapReport()> source) {
    reportSource() = source ? std::move(source) : allocatorReport;
}

HeapReport parseHeapReport(const QByteArray& xml) {
    HeapReport report;
    QXmlStreamReader reader(xml);
    // Points at the last appended arena while its <heap> element is open and is null outside it.
    // It is taken again after each append, because appending may move the list's items.
    HeapArena* heap = nullptr;
    bool inMalloc = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("heap")) {
            heap = nullptr;
            continue;
        }
        if (!reader.isStartElement()) {
            continue;
        }
        const QStringView name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringView type = attributes.value(QLatin1String("type"));
        if (name == QLatin1String("malloc")) {
            inMalloc = true;
        } else if (name == QLatin1String("heap")) {
            report.heaps.append(HeapArena{});
            heap = &report.heaps.last();
        } else if (heap == nullptr) {
            continue; // the totals over all heaps follow the heaps
        } else if (name == QLatin1String("size") || name == QLatin1String("unsorted")) {
            heap->classes.append({number(attributes, "from"), number(attributes, "to"),
                                  number(attributes, "total"), number(attributes, "count")});
        } else if (name == QLatin1String("total") && type == QLatin1String("fast")) {
            heap->fastCount = number(attributes, "count");
            heap->fastSize = number(attributes, "size");
        } else if (name == QLatin1String("total") && type == QLatin1String("rest")) {
            heap->restCount = number(attributes, "count");
            heap->restSize = number(attributes, "size");
        } else if (name == QLatin1String("system") && type == QLatin1String("current")) {
            heap->systemSize = number(attributes, "size");
        }
    }
    // The report counts as read only when a <malloc> element was seen, the XML parsed without
    // error and at least one heap was found.
    report.read = inMalloc && !reader.hasError() && !report.heaps.isEmpty();
    return report;
}

qint64 largestFreeBlock(const HeapReport& report) {
    qint64 largest = 0;
    for (const HeapArena& heap : report.heaps) {
        largest = std::max(largest, topChunk(heap));
        for (const HeapFreeClass& sizeClass : heap.classes) {
            // The low flag bits are masked off a class's largest size (for example, 0x41 becomes
            // 0x40); the top chunk is used as topChunk gives it.
            largest = std::max(largest, sizeClass.largest & ~sizeFlags);
        }
    }
    return largest;
}

int heapCheck(const HeapReport& report) {
    if (!report.read) {
        return 1;
    }
    for (const HeapArena& heap : report.heaps) {
        // The first arena that fails decides the code, and the arenas after it are not checked.
        if (const int error = arenaCheck(heap)) {
            return error;
        }
    }
    return 0;
}

} // namespace tessarin::shell
