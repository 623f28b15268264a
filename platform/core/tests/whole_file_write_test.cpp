// A file written whole takes the old one's place only complete, and is then
// what the old one was to every user and every name. Users other than root
// are children of the test that became another user.
#include "core/whole_file_write.h"

#include "core/file_size_signal.h"
#include "support/child_process.h"
#include "support/office_rights.h"
#include "support/temp_folder.h"
#include "testing/bound_by_file_permissions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

class WriteFileWhole : public ::testing::Test {
protected:
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    // Every name in the folder.
    std::size_t names() const {
        return std::size_t(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    tessarin::testing::TempFolder temp_{tessarin::testing::folderEveryUserReaches()};
    const fs::path& folder_ = temp_.path();
};

TEST_F(WriteFileWhole, ReplacesAFileKeepingItsModeAndTheLinksThatLeadToIt) {
    const fs::path file = folder_ / "export.txt";
    const fs::path link = folder_ / "verweis.txt";
    put(file, "alt und länger als das neue");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    fs::create_symlink(file.filename(), link);

    ASSERT_TRUE(writeFileWhole(link, "neu"));
    EXPECT_EQ(read(file), "neu");
    EXPECT_TRUE(fs::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), 2u);

    ASSERT_TRUE(writeFileWhole(folder_ / "neu.txt", "ganz neu"));
    EXPECT_EQ(read(folder_ / "neu.txt"), "ganz neu");
}

// Under a file-size limit below the new text (the signal ignored, as a tool
// ignores it): the write is refused, the old file stays as it was, and
// nothing is left beside it.
TEST_F(WriteFileWhole, KeepsTheOldFileWhenTheNewOneCannotBeWrittenWhole) {
    const fs::path file = folder_ / "export.txt";
    put(file, "alt");
    const auto writePastTheLimit = [&] {
        ignoreFileSizeSignal();
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const int error = writeFileWhole(file, "ein Text, länger als die Grenze erlaubt").error();
        std::_Exit(error == EFBIG && read(file) == "alt" && names() == 1 ? 0 : 1);
    };
    EXPECT_EXIT(writePastTheLimit(), ::testing::ExitedWithCode(0), "");
}

// A file made read-only is not replaced behind its owner's back.
TEST_F(WriteFileWhole, RefusesAFileItMayNotWrite) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    const fs::path file = folder_ / "export.txt";
    put(file, "alt");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(writeFileWhole(file, "neu").error(), EACCES);
    EXPECT_EQ(read(file), "alt");
    EXPECT_EQ(names(), 1u);
}

// A device in the place of the name is written directly, never replaced by a
// file: a full one refuses.
TEST_F(WriteFileWhole, WritesIntoADeviceInPlace) {
    const fs::path link = folder_ / "voll";
    fs::create_symlink("/dev/full", link);
    EXPECT_EQ(writeFileWhole(link, "Text").error(), ENOSPC);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(names(), 1u);
    EXPECT_EQ(writeFileWhole(folder_, "Text").error(), EISDIR);
}

// A shared settings file of an office, written by root and by a member of
// its group: group, mode, ACL and attributes stay; the owner stays where the
// writer may set it.
TEST_F(WriteFileWhole, KeepsGroupModeAclAndAttributesAndTheOwnerWhereTheWriterMaySetIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the file to other users and write it as one of them";
    const fs::path file = folder_ / "PROJEKT.INI";
    fs::permissions(folder_, fs::perms::all);
    for (const auto& c : tessarin::testing::officeWriters()) {
        SCOPED_TRACE(c.who);
        put(file, "[A]\r\nx=1\r\n");
        if (const int error = giveToTheOffice(file); error == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes or POSIX ACL";
        else
            ASSERT_EQ(error, 0) << std::strerror(error);
        RightsSeen expected = rightsSeen(file);
        expected.owner = c.ownerAfter;
        EXPECT_EQ(
            exitStatusAsUser(c.uid, c.gid, c.groups, [&] { return writeFileWhole(file, "neu") ? 0 : 1; }), 0);
        EXPECT_EQ(read(file), "neu");
        EXPECT_EQ(rightsSeen(file), expected);
        EXPECT_EQ(names(), 1u);
    }
}

// A writer who may write the file (the ACL lets others write) but may not
// give the new file its group, and a file with a second name, are refused,
// saying why in German, before anything is written.
TEST_F(WriteFileWhole, RefusesAFileThatWouldLoseItsGroupOrLeaveANameBehind) {
    const fs::path file = folder_ / "PROJEKT.INI";
    fs::permissions(folder_, fs::perms::all);
    put(file, "alt");
    if (::geteuid() == 0) {
        if (const int error = giveToTheOffice(file, 6); error == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes or POSIX ACL";
        else
            ASSERT_EQ(error, 0) << std::strerror(error);
        const RightsSeen before = rightsSeen(file);
        EXPECT_EQ(exitStatusAsUser(kGroupMember, kMembersOwnGroup, {kMembersOwnGroup},
                                   [&] {
                                       const WholeFileWrite written = writeFileWhole(file, "neu");
                                       std::fprintf(stderr, "%s\n", written.message(file.string()).c_str());
                                       return written.refusal().find("Die Gruppe 8765") != std::string::npos
                                                  ? 0
                                                  : 1;
                                   }),
                  0);
        EXPECT_EQ(read(file), "alt");
        EXPECT_EQ(rightsSeen(file), before);
        EXPECT_EQ(names(), 1u);
    }

    fs::create_hard_link(file, folder_ / "ZWEITER.INI");
    const WholeFileWrite written = writeFileWhole(file, "neu");
    EXPECT_FALSE(written);
    EXPECT_EQ(
        written.message("PROJEKT.INI"),
        "Die Datei \"PROJEKT.INI\" wird nicht geschrieben: Die Datei hat 2 Namen (feste Verknüpfungen), "
        "die nach dem Ersetzen weiter die alten Daten zeigten.");
    EXPECT_EQ(read(file), "alt");
    EXPECT_EQ(names(), 2u);
}

// A folder whose default ACL gives every new file an ACL of its own: the
// file written has none where the old one had none.
TEST_F(WriteFileWhole, TakesNoAclFromTheFoldersDefault) {
    const fs::path file = folder_ / "PROJEKT.INI";
    put(file, "alt");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    if (const int error = giveDefaultAccessList(folder_); error == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system keeps no POSIX ACL";
    else
        ASSERT_EQ(error, 0) << std::strerror(error);
    const RightsSeen before = rightsSeen(file);
    ASSERT_EQ(before.attributes.size(), 0u);
    ASSERT_TRUE(writeFileWhole(file, "neu"));
    EXPECT_EQ(read(file), "neu");
    EXPECT_EQ(rightsSeen(file), before);
}

// The new files that writers ended on the way left are removed by the next
// writer; the one a live writer holds stays, whatever process number its
// name holds (a writer in another PID namespace, on another machine).
TEST_F(WriteFileWhole, RemovesWhatEndedWritersLeftAndKeepsWhatALiveWriterHolds) {
    const fs::path file = folder_ / "Kardune.INI";
    put(file, "alt");
    const fs::path ended[] = {folder_ / ".Kardune.INI.999999.17",
                              folder_ / (".Kardune.INI." + std::to_string(::getpid()) + ".3")};
    for (const fs::path& left : ended)
        put(left, "halb");
    const fs::path held = folder_ / ".Kardune.INI.999998.4";
    const fs::path others[] = {folder_ / ".Kardune.INI.alt", folder_ / ".Andere.INI.999999.1"};
    for (const fs::path& other : others)
        put(other, "fremd");
    put(held, "halb");

    // A writer in another process, holding its new file until told to end.
    int ready[2], end[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(end), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(end[1]); // it ends when the test closes its end
        const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
        const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
        (void)!::write(ready[1], &locked, 1);
        char done;
        (void)!::read(end[0], &done, 1);
        std::_Exit(0);
    }
    ::close(ready[1]);
    ::close(end[0]);
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 1);

    EXPECT_TRUE(writeFileWhole(file, "neu"));
    std::set<std::string> expected{"Kardune.INI", held.filename().string()};
    for (const fs::path& other : others)
        expected.insert(other.filename().string());
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(folder_))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);

    ::close(end[1]);
    ::close(ready[0]);
    EXPECT_EQ(exitStatusOf(writer), 0);
    EXPECT_TRUE(writeFileWhole(file, "neuer"));
    EXPECT_FALSE(fs::exists(held)) << "its writer has ended";
}

} // namespace
