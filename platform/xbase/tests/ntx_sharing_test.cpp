// Several writers on one NTX file: in one process and in two processes.
#include "ntx_test_support.h"

#include "core/open_file_table.h"
#include "support/child_process.h"
#include "xbase/ntx_file.h"

#include <fcntl.h>
#include <set>
#include <unistd.h>

using namespace tessarin::xbase;
using namespace tessarin::xbase::ntxtest;

namespace {

// Width 8 with no decimals matches the order that createNumbers defines.
std::string key(int n) {
    return encodeNtxKey(double(n), 8, 0);
}

// Whether another process could take the index lock now (forks a probe).
bool lockFreeForOthers(const std::filesystem::path& path, short type) {
    // The probe runs in a forked child because POSIX record locks held by a process never conflict
    // with that process's own requests. F_SETLK does not wait, so the exit status tells at once
    // whether the byte could be locked. _exit skips the test framework's cleanup in the child.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = 1000000000;
        fl.l_len = 1;
        ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 1);
    }
    return tessarin::testing::exitStatusOf(pid) == 0;
}

// Record r gets key r*10, so key(12340) belongs to record 1234.
std::unique_ptr<IndexFile> createNumbers(const std::filesystem::path& path, int count) {
    std::vector<KeyEntry> entries;
    for (int r = 1; r <= count; ++r)
        entries.push_back({key(r * 10), std::uint32_t(r)});
    Status status = Status::success();
    auto file = createNtxFile(path, ntxDefinition("NR", 8), entries, status);
    EXPECT_TRUE(file) << status.message();
    return file;
}

} // namespace

using NtxSharing = NtxTempDir;

TEST_F(NtxSharing, TwoServersInOneProcessSeeEachOthersChanges) {
    const auto path = dir / "NR.NTX";
    auto first = createNumbers(path, 300);
    Status status = Status::success();
    auto second = openNtxFile(path, status);
    ASSERT_TRUE(second) << status.message();
    IndexOrder& a = *first->orders()[0];
    IndexOrder& b = *second->orders()[0];
    // 1505 is absent, so the soft seek stops at 1510, which is record 151.
    EXPECT_EQ(b.seek(key(1505)).recno, 151u); // caches the path to 1510

    ASSERT_TRUE(first->beginUpdate().ok());
    ASSERT_TRUE(a.insertKey(key(1505), 900).ok());
    ASSERT_TRUE(first->endUpdate().ok());
    // The second object must see the insert made through the first, not the nodes it read before.
    EXPECT_EQ(b.seek(key(1505)).recno, 900u);
    EXPECT_TRUE(b.seek(key(1505)).found);

    // And the other way round, with the cursor of the first on the way.
    EXPECT_EQ(a.seek(key(10)).recno, 1u);
    // Key 15 falls between 10 and 20, so the first cursor, still on record 1, moves to 901 next.
    ASSERT_TRUE(b.insertKey(key(15), 901).ok());
    EXPECT_EQ(a.next(), 901u);
    // The 300 created keys plus the two inserted.
    EXPECT_EQ(a.entries().size(), 302u);
}

TEST_F(NtxSharing, TheLockIsTheClipperByteAndSurvivesAnotherServerClosing) {
    const auto path = dir / "NR.NTX";
    auto first = createNumbers(path, 10);
    // A write probe conflicts with any lock, so success means nothing is locked before the update.
    EXPECT_TRUE(lockFreeForOthers(path, F_WRLCK));
    ASSERT_TRUE(first->beginUpdate().ok());
    // Even a read probe fails, so the update holds a write lock on the byte.
    EXPECT_FALSE(lockFreeForOthers(path, F_RDLCK));
    {
        Status status = Status::success();
        auto second = openNtxFile(path, status);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->orders()[0]->first(), 1u); // reads inside our own update
    }                                                // closing it must not drop the lock the first one holds
    // Under POSIX, closing any descriptor for a file drops all of the process's locks on it, which
    // this check would catch.
    EXPECT_FALSE(lockFreeForOthers(path, F_RDLCK));
    ASSERT_TRUE(first->endUpdate().ok());
    EXPECT_TRUE(lockFreeForOthers(path, F_WRLCK));
}

TEST_F(NtxSharing, AnOpenFileCountsAsInUseUntilItsLastUserCloses) {
    const auto path = dir / "NR.NTX";
    auto first = createNumbers(path, 10);
    Status status = Status::success();
    auto second = openNtxFile(path, status);
    ASSERT_TRUE(second);
    EXPECT_TRUE(tessarin::OpenFileTable::isOpenHere(path));
    first.reset();
    // Still open, because the second object uses the same path.
    EXPECT_TRUE(tessarin::OpenFileTable::isOpenHere(path));
    second.reset();
    EXPECT_FALSE(tessarin::OpenFileTable::isOpenHere(path));
}

TEST_F(NtxSharing, TwoProcessesWritingAtOnceLoseNothing) {
    const auto path = dir / "NR.NTX";
    auto file = createNumbers(path, 1000);
    const pid_t pid = ::fork();
    if (pid == 0) {
        Status status = Status::success();
        auto mine = openNtxFile(path, status);
        bool ok = bool(mine);
        // The child inserts keys 3, 20, 37 and so on under records from 2000. On every third step
        // it also removes an original entry: i = 0 removes key 10 of record 1, and i = 3 removes
        // key 40 of record 4. The loop stops at the first failure, and the exit status reports it.
        for (int i = 0; ok && i < 600; ++i) {
            ok = mine->beginUpdate().ok() && mine->orders()[0]->insertKey(key(i * 17 + 3), 2000 + i).ok() &&
                 mine->endUpdate().ok();
            if (ok && i % 3 == 0)
                ok = mine->orders()[0]->removeKey(key((i + 1) * 10), std::uint32_t(i + 1)).ok();
        }
        ::_exit(ok ? 0 : 1);
    }
    IndexOrder& order = *file->orders()[0];
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(file->beginUpdate().ok());
        ASSERT_TRUE(order.insertKey(key(i * 13 + 7), std::uint32_t(5000 + i)).ok());
        ASSERT_TRUE(file->endUpdate().ok());
        if (i % 5 == 0)
            order.seek(key(i * 11)); // reading in between
    }
    // Waits for the child, so the entries read below include all of its changes.
    ASSERT_EQ(tessarin::testing::exitStatusOf(pid), 0);

    std::set<std::pair<std::string, std::uint32_t>> want;
    // An original survives unless the child removed it, which happened where r - 1 is a multiple
    // of three and r is at most 600.
    for (int r = 1; r <= 1000; ++r)
        if ((r - 1) % 3 != 0 || r > 600)
            want.insert({key(r * 10), std::uint32_t(r)});
    for (int i = 0; i < 600; ++i) {
        want.insert({key(i * 17 + 3), std::uint32_t(2000 + i)});
        want.insert({key(i * 13 + 7), std::uint32_t(5000 + i)});
    }
    std::set<std::pair<std::string, std::uint32_t>> got;
    for (const KeyEntry& e : order.entries())
        got.insert({e.encodedKey, e.recno});
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    Status reopened = Status::success();
    // Reopening checks that the header still parses after both writers finished.
    EXPECT_TRUE(openNtxFile(path, reopened)) << reopened.message();
}

TEST_F(NtxSharing, AnIndexOpenedIntoAPoolKeepsWhatTheOpenReadThereForTheFirstSeek) {
    const auto path = dir / "NR.NTX";
    // Closing the creator at once leaves the pooled open as the file's only user.
    createNumbers(path, 3000).reset();
    auto pool = std::make_shared<BlockPool>();
    Status status = Status::success();
    auto file = openNtxFile(path, status, pool);
    ASSERT_TRUE(file) << status.message();
    const std::size_t read = pool->heldBytes();
    EXPECT_GT(read, 0u) << "the header and the root are the pool's from the open on";
    // The table hands over its pool once more when it attaches the file.
    file->shareBlocks(pool);
    // Handing over the same pool again leaves the bytes it holds unchanged.
    EXPECT_EQ(pool->heldBytes(), read);
    EXPECT_EQ(file->orders()[0]->seek(key(12340)).recno, 1234u);
}
