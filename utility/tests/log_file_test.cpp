/*
 * Tests LogFile on a temporary log, with the clock and the time zone fixed so that time stamps are
 * known in advance. The cases cover appending versus emptying on open, the separator placed before
 * new lines in a log that already has content, the stamp in the program's date format, closing, a
 * log that cannot be opened, two writers on one file, and case-blind lookup of an existing log.
 * TearDown returns the clock and the zone to the real ones, because both are process-wide.
 */
#include "utility/log_file.h"
#include "win/date_format.h"

#include "core/clock.h"
#include "support/test_files.h"
#include "win/local_time.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::utility {

using tessarin::testing::readBytes;
using tessarin::testing::writeBytes;

namespace {

class Log : public ::testing::Test {
protected:
    void SetUp() override {
        tessarin::win::LocalTimeZone::setFixed(QTimeZone("Europe/Berlin"));
        // 13 December 2000, 09:05:07 in Berlin.
        const QDateTime utc(QDate(2000, 12, 13), QTime(8, 5, 7), Qt::UTC);
        // The fixed clock takes a system_clock point, so the moment is passed as seconds since the
        // epoch.
        tessarin::Clock::setFixed(std::chrono::system_clock::from_time_t(utc.toSecsSinceEpoch()));
    }
    void TearDown() override {
        tessarin::Clock::useRealTime();
        tessarin::win::LocalTimeZone::useSystem();
    }
    QTemporaryDir dir;
    QString path = dir.filePath("tessarin.log");
    const QByteArray threeLines = "eins\r\nzwei\r\ndrei\r\n";
};

TEST_F(Log, AppendingToAnExistingLogSetsOffTheNewLines) {
    writeBytes(path, threeLines);
    LogFile log(path, true);
    log.Write("vier");
    // Appending to a log that already has content first writes a line of 30 asterisks and an empty
    // line, then the new line.
    EXPECT_EQ(readBytes(path), threeLines + QByteArray(30, '*') + "\r\n\r\nvier\r\n");
}

TEST_F(Log, AppendingToAMissingLogCreatesItWithoutSeparator) {
    // With no existing content there is nothing to set off, so no separator is written.
    LogFile(path, true).Write("erste");
    EXPECT_EQ(readBytes(path), "erste\r\n");
}

TEST_F(Log, OpeningWithoutAppendEmptiesTheFile) {
    writeBytes(path, threeLines);
    LogFile log(path);
    EXPECT_EQ(readBytes(path), "");
    log.Write("neu");
    EXPECT_EQ(readBytes(path), "neu\r\n");
}

TEST_F(Log, StampsLinesWithTheGermanDateAndTheTimeOfDay) {
    LogFile log(path);
    log.WriteDateTime("Start...");
    tessarin::Clock::advance(std::chrono::hours(8)); // 17:05:07, not 05:05:07
    log.WriteDateTime("PC1\tMeldung mit Ümlaut");
    // Date, time and text are separated by tabs. The umlaut is written as a single byte.
    EXPECT_EQ(readBytes(path), "13.12.2000\t09:05:07\tStart...\r\n"
                               "13.12.2000\t17:05:07\tPC1\tMeldung mit \xDCmlaut\r\n");
}

TEST_F(Log, StampsTheDateInTheProgramsDateFormat) {
    tessarin::win::setDateFormat("yyyy-MM-dd");
    LogFile(path).WriteDateTime("Start...");
    // The date format is process-wide, so it is set back before the check that might fail.
    tessarin::win::setDateFormat("dd.MM.yyyy");
    EXPECT_EQ(readBytes(path), "2000-12-13\t09:05:07\tStart...\r\n");
}

TEST_F(Log, AClosedLogWritesNothing) {
    LogFile log(path);
    // Write and Close return the log for chaining. Calls after Close still go through but add
    // nothing to the file.
    log.Write("a").Close();
    log.Write("b").WriteDateTime("c").Close();
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(readBytes(path), "a\r\n");
}

TEST_F(Log, ALogThatCannotBeOpenedLosesItsLinesQuietly) {
    LogFile log(dir.filePath("fehlt/tessarin.log"), true);
    EXPECT_FALSE(log.IsOpen());
    log.Write("a").WriteDateTime("b").Close();
    EXPECT_FALSE(QFile::exists(dir.filePath("fehlt/tessarin.log")));
}

TEST_F(Log, TwoWritersOfOneLogKeepEachOthersLines) {
    LogFile first(path);
    first.Write("1a");
    // The second writer sees the first writer's line and adds the separator. The first writer's
    // later line then lands after the separator, so both writers write at the file's current end.
    LogFile second(path, true);
    first.Write("1b");
    second.Write("2a");
    EXPECT_EQ(readBytes(path), "1a\r\n" + QByteArray(30, '*') + "\r\n\r\n1b\r\n2a\r\n");
}

TEST_F(Log, FindsAnExistingLogWithoutRegardToCase) {
    writeBytes(dir.filePath("TESSARIN.LOG"), "alt\r\n");
    // The lower-case name finds the existing upper-case file, and no second file is made.
    LogFile(path, true).Write("neu");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readBytes(dir.filePath("TESSARIN.LOG")), "alt\r\n" + QByteArray(30, '*') + "\r\n\r\nneu\r\n");
}

} // namespace

} // namespace tessarin::utility
