// An index's first bytes read through its mapped first page: what another
// process writes shows at the next read, and a file emptied under the
// mapping is reported instead of ending the process.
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
    if (!head.mapped())
        GTEST_SKIP() << "the temporary folder's file system is read with pread";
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
    if (!head.mapped())
        GTEST_SKIP() << "the temporary folder's file system is read with pread";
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
