#include "core/open_file_table.h"
#include "support/child_process.h"
#include "win/file_operations.h"

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// Another process that runs `take` and keeps what it took (an open, a
// lock) until it is released.
class OtherProcess {
public:
    explicit OtherProcess(const std::function<bool()>& take) {
        if (pipe(ready_) != 0 || pipe(done_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            char c = take() ? 'y' : 'n';
            if (::write(ready_[1], &c, 1) != 1 || ::read(done_[0], &c, 1) < 0)
                _exit(2);
            _exit(0);
        }
        char c = 0;
        took_ = pid_ > 0 && ::read(ready_[0], &c, 1) == 1 && c == 'y';
    }
    ~OtherProcess() { release(); }
    bool took() const { return took_; }
    // Its exit status once it let go (0), or -1 when it was released before.
    int release() {
        if (pid_ <= 0)
            return -1;
        // A child that is not told ends at the bound of the wait, killed.
        const bool told = ::write(done_[1], "x", 1) == 1;
        const int status = tessarin::testing::exitStatusOf(pid_);
        pid_ = -1;
        for (int fd : {ready_[0], ready_[1], done_[0], done_[1]})
            ::close(fd);
        return told ? status : -1;
    }

private:
    int ready_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool took_ = false;
};

// Takes the lock at the byte of a file's share lock on a descriptor of its
// own, as another xBase program on Unix takes it.
bool takeShareLock(const fs::path& file, short type) {
    const int fd = ::open(file.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
    struct flock share {};
    share.l_type = type;
    share.l_whence = SEEK_SET;
    share.l_start = 0x7FFFFFFF;
    share.l_len = 1;
    return fd >= 0 && fcntl(fd, F_SETLK, &share) == 0;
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
    OtherProcess other([this] {
        std::string error;
        return OpenFileTable::open(path("T.DBF"), OpenFileTable::Access::ReadOnly,
                                   OpenFileTable::Share::Shared, error) >= 0;
    });
    ASSERT_TRUE(other.took());
    EXPECT_TRUE(OpenFileTable::isInUse(path("T.DBF")));
    EXPECT_EQ(deleteFile(path("T.DBF")), StatusSharingViolation);
    EXPECT_EQ(moveFile(path("T.DBF"), path("N.DBF")), StatusSharingViolation);
    std::string error;
    EXPECT_LT(OpenFileTable::open(path("T.DBF"), OpenFileTable::Access::ReadWrite,
                                  OpenFileTable::Share::Exclusive, error),
              0);
    EXPECT_EQ(other.release(), 0);
    EXPECT_EQ(deleteFile(path("T.DBF")), StatusSuccess);
}

// Whether another process has a file open, asked while this one has it open
// too: only the other's open counts, and the asking keeps this process's
// own share lock (another process still cannot take it exclusively).
TEST_F(FileOperationsTest, AFileIsOpenElsewhereOnlyWhileAnotherProcessHasIt) {
    write(path("T.DBF"), "table");
    std::string error;
    const int here = OpenFileTable::open(path("T.DBF"), OpenFileTable::Access::ReadWrite,
                                         OpenFileTable::Share::Shared, error);
    ASSERT_GE(here, 0) << error;
    EXPECT_FALSE(OpenFileTable::isOpenElsewhere(path("T.DBF")));
    EXPECT_TRUE(OpenFileTable::isInUse(path("T.DBF")));
    // The children lock on descriptors of their own: the open they inherit
    // is this process's.
    EXPECT_FALSE(OtherProcess([this] { return takeShareLock(path("T.DBF"), F_WRLCK); }).took())
        << "this process's share lock went with the question";

    OtherProcess other([this] { return takeShareLock(path("T.DBF"), F_RDLCK); });
    ASSERT_TRUE(other.took());
    EXPECT_TRUE(OpenFileTable::isOpenElsewhere(path("T.DBF")));
    EXPECT_EQ(other.release(), 0);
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
