// A test that asks to be bound by file permissions is, whoever runs the
// tests (root too): a file without permissions can be read neither by the
// test nor by a program that the test starts.
#include "testing/bound_by_file_permissions.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
