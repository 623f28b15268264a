/*
 * Builds the help menu's memory box and runs the heap checks. memoryFigures reads three numbers:
 * the machine's available memory from /proc/meminfo, the largest free block from the heap report,
 * and the allocator's in-use count from mallinfo2. memoryText puts them, with the internal build
 * string, into German box text. SHOWMEMORY shows that box and then trims the heap. MEMCHECK checks
 * the heap report before and after a trim and opens an error box only for a nonzero result.
 */
#include "shell/memory_display.h"

#include "base/init_globals.h"
#include "gui/german_number.h"
#include "gui/message_service.h"
#include "shell/heap_report.h"
#include "utility/my_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <malloc.h>

namespace tessarin::shell {

namespace {

QString buildDate(const QList<utility::MyDirEntry>& listing) {
    // Only a listing of exactly one entry yields a date; none or several give "000".
    return listing.size() == 1 ? listing.first().date.toString(QStringLiteral("ddMMyyyy"))
                               : QStringLiteral("000");
}

// MemAvailable of /proc/meminfo in bytes: what the machine can give without
// swapping.
qint64 availableMemory() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // MultilineOption lets ^ match at each line of the whole file, not only at its start.
    static const QRegularExpression available(QStringLiteral("^MemAvailable:\\s+(\\d+) kB"),
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = available.match(QString::fromLatin1(meminfo.readAll()));
    // The figure is in kB, so 2048 kB becomes 2097152 bytes; a missing line or an unreadable file
    // gives 0.
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : 0;
}

void reportCheck(int error, const QString& caption, const QString& routine, int line) {
    // Zero means the check passed, so no box is shown.
    if (error == 0) {
        return;
    }
    gui::MessageBoxRequest request;
    request.kind = gui::BoxKind::Error;
    request.caption = caption;
    request.text = QString::number(error) + QStringLiteral("\n Proc: ") + routine +
                   QStringLiteral("\n Line: ") + QString::number(line);
    gui::MessageService::instance().showBox(request);
}

} // namespace

MemoryFigures memoryFigures() {
    return {availableMemory(), largestFreeBlock(currentHeapReport()), heapMemoryInUse()};
}

qint64 heapMemoryInUse() {
    const struct mallinfo2 info = mallinfo2();
    // Adds the bytes in allocated ordinary blocks to the bytes in mmapped blocks, so that large
    // allocations are counted too.
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

QString internalBuild(const QString& prgFolder, const QString& executable) {
    return QStringLiteral("15.") + buildDate(utility::MyDir(prgFolder + QStringLiteral("DOPK67.ARX"))) +
           QLatin1Char('.') + buildDate(utility::MyDir(executable));
}

QString memoryText(const QString& build, const MemoryFigures& figures) {
    return QStringLiteral("Kardune Tessarin (interner Build: ") + build + QStringLiteral(")\n") +
           QStringLiteral("Freier dynamischer Speicher: ") + gui::germanKilobytes(figures.free) +
           QLatin1Char('\n') + QStringLiteral("Größter zusammenhängender Speicherblock: ") +
           gui::germanKilobytes(figures.largest) + QLatin1Char('\n') +
           QStringLiteral("Benutzter dynamischer Speicher: ") + gui::germanKilobytes(figures.used);
}

void SHOWMEMORY(QWidget* owner) {
    gui::MessageBoxRequest request;
    request.kind = gui::BoxKind::Information;
    request.caption = QStringLiteral("Speicherinformationen");
    request.text =
        memoryText(internalBuild(base::programState().prgFolder, QCoreApplication::applicationFilePath()),
                   memoryFigures());
    request.parent = owner;
    gui::MessageService::instance().showBox(request);
    // Runs once showBox has returned and hands free memory at the heap's top back to the system.
    malloc_trim(0);
}

void MEMCHECK(const QString& routine, int line) {
    reportCheck(heapCheck(currentHeapReport()), QStringLiteral("MemCheckPoint #1"), routine, line);
    malloc_trim(0);
    // The second caption tells a failure after the trim apart from one before it.
    reportCheck(heapCheck(currentHeapReport()), QStringLiteral("MemCheckPoint #2"), routine, line);
}

} // namespace tessarin::shell
