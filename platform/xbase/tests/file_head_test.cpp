// A file's first bytes read and written through its mapped first page: what
// another process writes shows at the next read, what is written shows in
// the file at once, and a file emptied under the mapping is reported instead
// of ending the process.
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "xbase/file_head.h"
#include "xbase/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

class FileHeadTest : public ::testing::Test {
protected:
    void SetUp() override {
        fd = ::open((dir / "HEAD.NTX").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string page(1024, 'x');
        ASSERT_TRUE(writeAt(fd, page.data(), page.size(), 0));
    }
    void TearDown() override { ::close(fd); }

    TempFolder dir;
    int fd = -1;
};

TEST_F(FileHeadTest, EachReadShowsWhatAnotherProcessWroteBeforeIt) {
    FileHead head;
    head.attach(fd);
    if (!head.mapped()) {
        GTEST_SKIP() << "the temporary folder's file system is read with pread";
    }
    int go[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(go[1]); // so that the reader's end of the pipe ends the loop
        // Its own descriptor, as another program has.
        const int own = ::open((dir / "HEAD.NTX").c_str(), O_RDWR);
        char round;
        while (::read(go[0], &round, 1) == 1) {
            const char counter[4] = {'v', round, round, round};
            if (!writeAt(own, counter, sizeof counter, 2) || ::write(done[1], "d", 1) != 1)
                ::_exit(1);
        }
        ::_exit(0);
    }
    for (char round = 'a'; round <= 'z'; ++round) {
        ASSERT_EQ(::write(go[1], &round, 1), 1);
        char written;
        ASSERT_EQ(::read(done[0], &written, 1), 1);
        char bytes[6] = {};
        ASSERT_TRUE(head.read(bytes, sizeof bytes));
        EXPECT_EQ(std::string(bytes, sizeof bytes), std::string("xxv") + round + round + round);
    }
    ::close(go[1]);
    EXPECT_EQ(tessarin::testing::exitStatusOf(writer), 0);
    for (int p : {go[0], done[0], done[1]})
        ::close(p);
}

TEST_F(FileHeadTest, AFileEmptiedUnderTheMappingIsReportedAndThenReadWithoutIt) {
    FileHead head;
    head.attach(fd);
    if (!head.mapped()) {
        GTEST_SKIP() << "the temporary folder's file system is read with pread";
    }
    char bytes[4] = {};
    ASSERT_TRUE(head.read(bytes, sizeof bytes));
    ASSERT_EQ(::ftruncate(fd, 0), 0);
    EXPECT_FALSE(head.read(bytes, sizeof bytes));
    EXPECT_FALSE(head.mapped());
    // Written again, the file is read by the caller as before; the mapping
    // does not come back on its own.
    ASSERT_TRUE(writeAt(fd, "abcd", 4, 0));
    EXPECT_FALSE(head.read(bytes, sizeof bytes));
}

// A write goes through the page only where it reaches the file; otherwise
// the caller is told to write the bytes itself.
TEST_F(FileHeadTest, AWriteReachesTheFileOnlyThroughAPageMappedToWriteOverTheFile) {
    struct Case {
        const char* name;
        bool writable;
        bool emptied;
        bool written;
    };
    for (const Case c :
         {Case{"mapped to write", true, false, true}, Case{"mapped to read", false, false, false},
          Case{"file emptied", true, true, false}}) {
        SCOPED_TRACE(c.name);
        const std::string page(1024, 'x');
        ASSERT_EQ(::ftruncate(fd, 0), 0);
        ASSERT_TRUE(writeAt(fd, page.data(), page.size(), 0));
        FileHead head;
        head.attach(fd, c.writable);
        if (!head.mapped()) {
            GTEST_SKIP() << "the temporary folder's file system is written with pwrite";
        }
        if (c.emptied)
            ASSERT_EQ(::ftruncate(fd, 0), 0);
        EXPECT_EQ(head.write(4, "abcd", 4), c.written);
        if (c.emptied)
            EXPECT_FALSE(head.mapped());
        // As another program reads the file.
        const int own = ::open((dir / "HEAD.NTX").c_str(), O_RDONLY);
        ASSERT_GE(own, 0);
        char bytes[8] = {};
        const ssize_t got = ::pread(own, bytes, sizeof bytes, 0);
        ::close(own);
        if (c.emptied)
            EXPECT_EQ(got, 0);
        else
            EXPECT_EQ(std::string(bytes, std::size_t(got)), c.written ? "xxxxabcd" : "xxxxxxxx");
    }
}

TEST_F(FileHeadTest, ABusErrorElsewhereStillEndsTheProcess) {
    FileHead head;
    head.attach(fd); // puts the handler in place where mapping is possible
    // Outside the engine's pages the fault is not caught.
    const int other = ::open((dir / "OTHER").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_TRUE(writeAt(other, "abcd", 4, 0));
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, other, 0);
    ASSERT_NE(page, MAP_FAILED);
    ASSERT_EQ(::ftruncate(other, 0), 0);
    EXPECT_EXIT(
        {
            volatile char c = *static_cast<volatile const char*>(page);
            (void)c;
            ::_exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "");
    ::munmap(page, 4096);
    ::close(other);
}

} // namespace
} // namespace tessarin::xbase
