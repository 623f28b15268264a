// A test that asks to be bound by file permissions is, whoever runs the
// tests (root too): a file without permissions can be read neither by the
// test nor by a program that the test starts.
#include "support/test_process.h"
#include "testing/bound_by_file_permissions.h"
#include "testing/googletest_environment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(BoundByFilePermissions, AFileWithoutPermissionsCannotBeReadThereNorByAProgramStartedThere) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("geheim.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("geheim");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::Permissions()));

    EXPECT_FALSE(file.open(QIODevice::ReadOnly));
    QProcess cat;
    cat.start(QStringLiteral("/bin/cat"), {file.fileName()});
    ASSERT_TRUE(cat.waitForFinished(-1));
    EXPECT_NE(cat.exitCode(), 0);
    EXPECT_TRUE(cat.readAllStandardOutput().isEmpty());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// What CTest, a CI shard or a developer tell a test program in its
// environment (which tests, how often, in which order, how reported) is the
// program's run: the child that runs a test bound by file permissions runs
// exactly that test once and reports it as the program reads it.
TEST(BoundByFilePermissions, TheChildRunsItsOneTestWhateverTheEnvironmentSaysOfTheRun) {
    if (geteuid() != 0)
        GTEST_SKIP() << "file permissions bind this user: a test bound by them runs in no child";
    const struct {
        const char* what;
        QList<std::pair<QString, QString>> environment;
        qsizetype runs;
    } cases[] = {
        {"the second test of a shard",
         {{"GTEST_FILTER", "FilePermissionsProbe.SkipsWhereItRuns:FilePermissionsProbe.PassesWhereItRuns"},
          {"GTEST_TOTAL_SHARDS", "2"},
          {"GTEST_SHARD_INDEX", "1"}},
         1},
        {"brief output",
         {{"GTEST_FILTER", "FilePermissionsProbe.PassesWhereItRuns"}, {"GTEST_BRIEF", "1"}},
         1},
        {"repeated and shuffled",
         {{"GTEST_FILTER", "FilePermissionsProbe.PassesWhereItRuns"},
          {"GTEST_REPEAT", "3"},
          {"GTEST_SHUFFLE", "1"}},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This program's own run (a shard of it) is not the probe's.
        QProcessEnvironment environment;
        for (const QString& variable : QProcessEnvironment::systemEnvironment().toStringList()) {
            if (!tessarin::testing::steersGoogleTest(variable.toStdString()))
                environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1, -1));
        }
        for (const auto& [name, value] : c.environment)
            environment.insert(name, value);
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(tessarin::testing::binPath(QStringLiteral("registration_probe_file_permissions")), {});
        ASSERT_TRUE(probe.waitForFinished(-1));
        const QString output = QString::fromUtf8(probe.readAll());
        EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
        EXPECT_EQ(output.count(QStringLiteral("  | [       OK ] FilePermissionsProbe.PassesWhereItRuns (")),
                  c.runs)
            << output.toStdString();
    }
}

} // namespace
