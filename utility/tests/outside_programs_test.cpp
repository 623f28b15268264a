/*
 * Tests the helpers for outside programs: building a full path, starting a program with
 * parameters, running waiting events, and the beeps. StartExtern is checked with a recorder
 * program written into a temporary folder. The recorder leaves its working folder and then its
 * arguments, one per line, in out.txt, which waitForLines reads back.
 */
#include "utility/outside_programs.h"

#include "gui/scripted_message_service.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessarin::utility {

using tessarin::gui::ScopedScriptedMessages;
using tessarin::testing::waitForLines;
using tessarin::testing::writeArgumentRecorder;
using tessarin::win::BeepSound;

namespace {

TEST(MakeFullPathName, StartsAtTheRootAndEndsWithASeparator) {
    struct Case {
        QString path, expected;
    };
    // A leading separator is added when missing and a trailing one always ends the path. An empty
    // path gives the root.
    const Case cases[] = {
        {"VUV", "/VUV/"},     {"/VUV", "/VUV/"}, {"/PLAN", "/PLAN/"},
        {"/PLAN/", "/PLAN/"}, {"", "/"},         {"PLAN/VUV", "/PLAN/VUV/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeFullPathName(c.path), c.expected) << c.path.toStdString();
}

TEST(StartExtern, FailsWhenTheProgramCannotBeStarted) {
    QTemporaryDir dir;
    EXPECT_FALSE(StartExtern(dir.filePath("fehlt.exe")));
    EXPECT_FALSE(StartExtern(dir.filePath("fehlt.exe"), dir.path(), "/a"));
    // A working folder that does not exist makes the start fail even though the program exists.
    EXPECT_FALSE(StartExtern(writeArgumentRecorder(dir), dir.filePath("fehlt")));
}

TEST(StartExtern, SplitsTheParametersWithoutAShell) {
    struct Case {
        QString parameters;
        QStringList arguments;
    };
    // Parameters are split at blanks, and double quotes group one argument and are removed.
    // Semicolons, $( ) and backticks stay literal text inside the arguments.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"  a  b ", {"a", "b"}},
        {"\"C:/Plan mit Blank/x.hlp\" -s", {"C:/Plan mit Blank/x.hlp", "-s"}},
        {"x; touch hacked", {"x;", "touch", "hacked"}},
        {"$(touch hacked) `touch hacked`", {"$(touch", "hacked)", "`touch", "hacked`"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(StartExtern(writeArgumentRecorder(dir), dir.path(), c.parameters))
            << c.parameters.toStdString();
        EXPECT_EQ(waitForLines(dir.filePath("out.txt")),
                  QStringList{QDir(dir.path()).canonicalPath()} + c.arguments)
            << c.parameters.toStdString();
        // No file named hacked means no shell ran the parameters.
        EXPECT_FALSE(QFile::exists(dir.filePath("hacked")));
    }
}

TEST(FreeMemory, RunsTheEventsThatAreWaiting) {
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    // A queued call is waiting too. FreeMemory must run both it and the timer before returning.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ++ran; }, Qt::QueuedConnection);
    FreeMemory();
    EXPECT_EQ(ran, 2);
}

TEST(Beeps, PlayTheirSoundsThroughTheMessageService) {
    ScopedScriptedMessages messages;
    ErrorBeep();
    MessageBeep();
    InfoBeep();
    WarningBeep();
    // MessageBeep and InfoBeep share the information sound.
    EXPECT_EQ(messages->beeps(), QList<BeepSound>({BeepSound::Error, BeepSound::Information,
                                                   BeepSound::Information, BeepSound::Warning}));
}

} // namespace

} // namespace tessarin::utility
