#include "core/open_file_table.h"
#include "support/child_process.h"
#include "win/file_operations.h"

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tessarin::win {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class FileOperationsTest : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return fs::path(dir.path().toStdString()) / name; }
    QTemporaryDir dir;
};

TEST_F(FileOperationsTest, OpenFilesCannotBeDeletedCopiedOverOrRenamed) {
    write(path("T.DBF"), "table");
    write(path("OTHER.DBF"), "other");
    std::string error;
    for (auto share : {OpenFileTable::Share::Shared, OpenFileTable::Share::Exclusive}) {
        const int fd = OpenFileTable::open(path("T.DBF"), OpenFileTable::Access::ReadWrite, share, error);
        ASSERT_GE(fd, 0) << error;
        EXPECT_EQ(deleteFile(path("t.dbf")), StatusSharingViolation);
        EXPECT_EQ(copyFile(path("OTHER.DBF"), path("T.DBF"), false), StatusSharingViolation);
        EXPECT_EQ(moveFile(path("T.DBF"), path("NEW.DBF")), StatusSharingViolation);
        // Reading an open file is allowed unless it is open exclusively.
        const long copied = copyFile(path("T.DBF"), path("T.BAK"), false);
        EXPECT_EQ(copied, share == OpenFileTable::Share::Shared ? StatusSuccess : StatusSharingViolation);
        OpenFileTable::close(fd);
        fs::remove(path("T.BAK"));
    }
    EXPECT_EQ(contents(path("T.DBF")), "table");
    EXPECT_EQ(copyFile(path("OTHER.DBF"), path("t.dbf"), false), StatusSuccess);
    EXPECT_EQ(contents(path("T.DBF")), "other");
    EXPECT_FALSE(fs::exists(path("t.dbf.copy" + std::to_string(getpid()))));
    EXPECT_EQ(moveFile(path("T.DBF"), path("NEW.DBF")), StatusSuccess);
    EXPECT_EQ(deleteFile(path("new.dbf")), StatusSuccess);
    EXPECT_FALSE(fs::exists(path("NEW.DBF")));
}

TEST_F(FileOperationsTest, AFileOpenInAnotherProcessIsRefusedToo) {
    write(path("T.DBF"), "table");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        const int fd = OpenFileTable::open(path("T.DBF"), OpenFileTable::Access::ReadOnly,
                                           OpenFileTable::Share::Shared, error);
        char c = fd >= 0 ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) < 0)
            _exit(2);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_TRUE(OpenFileTable::isInUse(path("T.DBF")));
    EXPECT_EQ(deleteFile(path("T.DBF")), StatusSharingViolation);
    EXPECT_EQ(moveFile(path("T.DBF"), path("N.DBF")), StatusSharingViolation);
    std::string error;
    EXPECT_LT(OpenFileTable::open(path("T.DBF"), OpenFileTable::Access::ReadWrite,
                                  OpenFileTable::Share::Exclusive, error),
              0);
    ASSERT_EQ(::write(done[1], "x", 1), 1);
    EXPECT_EQ(tessarin::testing::exitStatusOf(child), 0);
    EXPECT_EQ(deleteFile(path("T.DBF")), StatusSuccess);
}

// Whether another process has a file open, asked while this one has it open
// too: only the other's open counts, and the asking keeps this process's
// own share lock (a child still cannot open the file exclusively).
TEST_F(FileOperationsTest, AFileIsOpenElsewhereOnlyWhileAnotherProcessHasIt) {
    write(path("T.DBF"), "table");
    std::string error;
    const int here = OpenFileTable::open(path("T.DBF"), OpenFileTable::Access::ReadWrite,
                                         OpenFileTable::Share::Shared, error);
    ASSERT_GE(here, 0) << error;
    EXPECT_FALSE(OpenFileTable::isOpenElsewhere(path("T.DBF")));
    EXPECT_TRUE(OpenFileTable::isInUse(path("T.DBF")));
    // The child's own descriptor and lock: the open it inherited is this
    // process's.
    const int exclusiveShareLockOfAChild = tessarin::testing::exitStatusOfForked([this] {
        const int fd = ::open(path("T.DBF").c_str(), O_RDWR);
        struct flock exclusive {};
        exclusive.l_type = F_WRLCK;
        exclusive.l_whence = SEEK_SET;
        exclusive.l_start = 0x7FFFFFFF;
        exclusive.l_len = 1;
        return fd >= 0 && fcntl(fd, F_SETLK, &exclusive) == 0 ? 1 : 0;
    });
    EXPECT_EQ(exclusiveShareLockOfAChild, 0) << "this process's share lock went with the question";

    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
        // A descriptor of its own: the parent's open is the parent's.
        const int fd = ::open(path("T.DBF").c_str(), O_RDONLY);
        struct flock share {};
        share.l_type = F_RDLCK;
        share.l_whence = SEEK_SET;
        share.l_start = 0x7FFFFFFF;
        share.l_len = 1;
        char c = fd >= 0 && fcntl(fd, F_SETLK, &share) == 0 ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) < 0)
            _exit(2);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    // Another program's share lock, as other xBase programs on Unix take it.
    EXPECT_TRUE(OpenFileTable::isOpenElsewhere(path("T.DBF")));
    ASSERT_EQ(::write(done[1], "x", 1), 1);
    EXPECT_EQ(tessarin::testing::exitStatusOf(child), 0);
    EXPECT_FALSE(OpenFileTable::isOpenElsewhere(path("T.DBF")));
    OpenFileTable::close(here);
}

TEST_F(FileOperationsTest, AnswersTheStatusesWindowsGives) {
    write(path("A.TXT"), "a");
    write(path("B.TXT"), "b");
    EXPECT_EQ(deleteFile(path("MISSING.TXT")), StatusFileNotFound);
    EXPECT_EQ(deleteFile(path("NOFOLDER/MISSING.TXT")), StatusPathNotFound);
    EXPECT_EQ(copyFile(path("MISSING.TXT"), path("X.TXT"), false), StatusFileNotFound);
    EXPECT_EQ(copyFile(path("A.TXT"), path("B.TXT"), true), StatusFileExists);
    EXPECT_EQ(contents(path("B.TXT")), "b");
    EXPECT_EQ(copyFile(path("A.TXT"), path("NOFOLDER/X.TXT"), false), StatusPathNotFound);
    EXPECT_EQ(moveFile(path("A.TXT"), path("B.TXT")), StatusAlreadyExists);
    EXPECT_EQ(moveFile(path("MISSING.TXT"), path("C.TXT")), StatusFileNotFound);
    EXPECT_EQ(moveFile(path("a.txt"), path("a.Txt")), StatusSuccess); // only the case changes
    EXPECT_TRUE(fs::exists(path("a.Txt")));
    EXPECT_FALSE(fs::exists(path("A.TXT")));
    EXPECT_EQ(copyFile(path("a.Txt"), path("C.TXT"), false), StatusSuccess);
    EXPECT_EQ(fs::last_write_time(path("C.TXT")), fs::last_write_time(path("a.Txt")));
}

} // namespace
} // namespace tessarin::win
