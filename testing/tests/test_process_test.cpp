#include "support/test_process.h"

#include <gtest/gtest.h>

using tessarin::testing::ProgramRun;
using tessarin::testing::runServing;

namespace {

TEST(RunServing, AnswersWhatTheProgramSaidAndItsExitCode) {
    const ProgramRun run =
        runServing(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo da; exit 3")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, QStringLiteral("da\n"));
}

// Neither a program that does not start nor one that does not end keeps a
// test waiting.
TEST(RunServing, AProgramThatDoesNotStartOrDoesNotEndAnswersMinusOne) {
    EXPECT_EQ(runServing(QStringLiteral("/nirgends/programm"), {}).exitCode, -1);
    EXPECT_EQ(runServing(QStringLiteral("/bin/sleep"), {QStringLiteral("60")}, 200).exitCode, -1);
}

} // namespace
