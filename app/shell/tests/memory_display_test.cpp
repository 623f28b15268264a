/*
 * Tests the memory display: internalBuild's build text taken from file dates, and SHOWMEMORY's box
 * checked against this process's own figures through a scripted message service.
 */
#include "shell/memory_display.h"

#include "gui/scripted_message_service.h"
#include "shell/init_globals.h"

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

// Creates or empties the file and sets its modification time to noon of that date; a failed
// assertion ends only this helper, not the test.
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
    // Neither file exists yet, so both date parts read 000.
    EXPECT_EQ(internalBuild(prg, program), QStringLiteral("15.000.000"));
    touch(program, QDate(2000, 2, 1));
    EXPECT_EQ(internalBuild(prg, program), QStringLiteral("15.000.01022000"));
    touch(prg + QStringLiteral("DOPK67.ARX"), QDate(1999, 12, 13));
    touch(program, QDate(2000, 1, 5));
    // Dates read as ddMMyyyy: module 13 Dec 1999, then program 5 Jan 2000.
    EXPECT_EQ(internalBuild(prg, program), QStringLiteral("15.13121999.05012000"));
}

TEST(MemoryDisplay, TheBoxShowsRealFiguresOfThisProcess) {
    auto scripted = std::make_unique<gui::ScriptedMessageService>();
    auto* service = scripted.get();
    gui::MessageService::install(std::move(scripted));
    // Memory that this test holds, so that the heap figure has something to count.
    std::vector<char> held(4 << 20, 1);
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
    // The largest block is checked only for its form, not its size.
    kilobytes(lines.at(2));

    MEMCHECK(QStringLiteral("CHKFLBILINDEX"), 42);
    // Still one box: this MEMCHECK call shows nothing.
    EXPECT_EQ(service->boxes().size(), 1);
    gui::MessageService::install(nullptr);
}

} // namespace
