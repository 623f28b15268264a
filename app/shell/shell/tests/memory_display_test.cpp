#include "shell/memory_display.h"

#include "base/init_globals.h"
#include "gui/scripted_message_service.h"
#include "shell/heap_report.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace tessarin;
using namespace tessarin::shell;

namespace {

void touch(const QString& path, const QDate& date) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
}

TEST(MemoryDisplay, TheBuildComesFromTheDatesOfTheModuleAndTheProgram) {
    QTemporaryDir temp;
    const QString prg = temp.filePath(QStringLiteral("PRG/"));
    QDir().mkpath(prg);
    const QString program = temp.filePath(QStringLiteral("tessarin"));
    EXPECT_EQ(internalBuild(prg, program), QStringLiteral("15.000.000"));
    touch(program, QDate(2000, 2, 1));
    EXPECT_EQ(internalBuild(prg, program), QStringLiteral("15.000.01022000"));
    touch(prg + QStringLiteral("DOPK67.ARX"), QDate(1999, 12, 13));
    touch(program, QDate(2000, 1, 5));
    EXPECT_EQ(internalBuild(prg, program), QStringLiteral("15.13121999.05012000"));
}

TEST(MemoryDisplay, TheBoxShowsRealFiguresOfThisProcess) {
    auto scripted = std::make_unique<gui::ScriptedMessageService>();
    auto* service = scripted.get();
    gui::MessageService::install(std::move(scripted));
    // Memory that this test holds, so that the heap figure has something to count.
    std::vector<char> held(4 << 20, 1);
    // Memory that nothing reads may be left out by the optimiser (clang does);
    // once its address is stored where anything may read it, it is allocated.
    char* volatile heldData = held.data();
    (void)heldData;
    SHOWMEMORY(nullptr);
    ASSERT_EQ(service->boxes().size(), 1);
    const gui::MessageBoxRequest box = service->boxes().first();
    EXPECT_EQ(box.caption, QStringLiteral("Speicherinformationen"));
    EXPECT_EQ(box.kind, gui::BoxKind::Information);
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Kardune Tessarin (interner Build: 15.")));
    // Kilobytes as the status bar shows them: "48.864 KB".
    const auto kilobytes = [](const QString& line) {
        const QString figure = line.section(QStringLiteral(": "), 1);
        EXPECT_TRUE(figure.endsWith(QStringLiteral(" KB"))) << line.toStdString();
        bool number = false;
        const qint64 value =
            QString(figure).remove(QStringLiteral(" KB")).remove(QLatin1Char('.')).toLongLong(&number);
        EXPECT_TRUE(number) << line.toStdString();
        return value;
    };
    EXPECT_GT(kilobytes(lines.at(1)), 0);
    EXPECT_GT(kilobytes(lines.at(3)), qint64(held.size() / 1024));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Größter zusammenhängender Speicherblock: ")));
    kilobytes(lines.at(2));

    MEMCHECK(QStringLiteral("CHKFLBILINDEX"), 42);
    EXPECT_EQ(service->boxes().size(), 1);
    gui::MessageService::install(nullptr);
}

// A report as the allocator writes it: one heap with two fast chunks of 32
// bytes, two chunks of 1232 and 4032 bytes, one unsorted chunk and a free
// top of `top` bytes (sizes carry the allocator's flag bit).
struct ReportParts {
    const char* largeClass = R"(<size from="1233" to="4033" total="5266" count="2"/>)";
    qint64 top = 20000;
    int restCount = 4;
    qint64 systemSize = 135168;
};

QByteArray heapXml(const ReportParts& parts) {
    const qint64 rest = 5266 + 113 + parts.top;
    return QStringLiteral(R"(<malloc version="1">
<heap nr="0">
<sizes>
  <size from="33" to="33" total="66" count="2"/>
  %1
  <unsorted from="113" to="113" total="113" count="1"/>
</sizes>
<total type="fast" count="2" size="66"/>
<total type="rest" count="%2" size="%3"/>
<system type="current" size="%4"/>
<system type="max" size="%4"/>
</heap>
<total type="fast" count="2" size="66"/>
<total type="rest" count="%2" size="%3"/>
<total type="mmap" count="0" size="0"/>
<system type="current" size="%4"/>
</malloc>
)")
        .arg(QLatin1String(parts.largeClass))
        .arg(parts.restCount)
        .arg(rest)
        .arg(parts.systemSize)
        .toUtf8();
}

TEST(HeapReport, TheLargestFreeBlockIsTheLargerOfTheLargestChunkAndTheFreeTop) {
    EXPECT_EQ(largestFreeBlock(parseHeapReport(heapXml({}))), 20000);
    ReportParts smallTop;
    smallTop.top = 100;
    EXPECT_EQ(largestFreeBlock(parseHeapReport(heapXml(smallTop))), 4032);
}

// The check fails, with its number, when the report does not agree with itself.
TEST(HeapReport, TheCheckFindsAReportThatDoesNotAgreeWithItself) {
    EXPECT_EQ(heapCheck(parseHeapReport(heapXml({}))), 0);
    EXPECT_EQ(heapCheck(parseHeapReport("")), 1);
    EXPECT_EQ(heapCheck(parseHeapReport(R"(<malloc version="1"></malloc>)")), 1);
    EXPECT_EQ(heapCheck(parseHeapReport(R"(<malloc version="1"><heap nr="0"><sizes>)")), 1);
    ReportParts classTooLarge;
    classTooLarge.largeClass = R"(<size from="1233" to="2001" total="5266" count="2"/>)";
    EXPECT_EQ(heapCheck(parseHeapReport(heapXml(classTooLarge))), 2);
    ReportParts countsDisagree;
    countsDisagree.restCount = 5;
    EXPECT_EQ(heapCheck(parseHeapReport(heapXml(countsDisagree))), 3);
    ReportParts chunksExceedTotals;
    chunksExceedTotals.top = -10;
    EXPECT_EQ(heapCheck(parseHeapReport(heapXml(chunksExceedTotals))), 3);
    ReportParts moreFreeThanHeld;
    moreFreeThanHeld.systemSize = 4096;
    EXPECT_EQ(heapCheck(parseHeapReport(heapXml(moreFreeThanHeld))), 4);
}

// MEMCHECK looks at the heap twice, before and after giving free memory back
// to the system, and says which check point found what.
TEST(MemoryDisplay, MemCheckReportsAHeapThatDoesNotAgreeWithItself) {
    tessarin::gui::ScopedScriptedMessages boxes;
    ReportParts countsDisagree;
    countsDisagree.restCount = 5;
    setHeapReportSource([&countsDisagree] { return parseHeapReport(heapXml(countsDisagree)); });
    MEMCHECK(QStringLiteral("CHKFLBILINDEX"), 42);
    setHeapReportSource({});
    ASSERT_EQ(boxes->boxes().size(), 2);
    EXPECT_EQ(boxes->boxes().at(0).caption, QStringLiteral("MemCheckPoint #1"));
    EXPECT_EQ(boxes->boxes().at(1).caption, QStringLiteral("MemCheckPoint #2"));
    EXPECT_EQ(boxes->boxes().at(0).kind, gui::BoxKind::Error);
    EXPECT_EQ(boxes->boxes().at(0).text, QStringLiteral("3\n Proc: CHKFLBILINDEX\n Line: 42"));

    MEMCHECK(QStringLiteral("CHKFLBILINDEX"), 43);
    EXPECT_EQ(boxes->boxes().size(), 2) << "the allocator's own heap agrees with itself";
}

TEST(HeapReport, ThisProcessHeapAgreesWithItself) {
    const HeapReport report = currentHeapReport();
    ASSERT_TRUE(report.read);
    EXPECT_EQ(heapCheck(report), 0);
    EXPECT_GT(largestFreeBlock(report), 0);
}

} // namespace
