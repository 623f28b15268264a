// A file written whole takes the old one's place only complete, and is then
// what the old one was to every user and every name. Users other than root
// are children of the test that became another user.
#include "core/whole_file_write.h"

#include "core/file_size_signal.h"
#include "support/child_process.h"
#include "support/office_rights.h"
#include "support/system_call_filter.h"
#include "support/temp_folder.h"
#include "testing/bound_by_file_permissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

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

// Where the writer's new file is and how it gets there: written without a
// name where the file system makes one, else under its name beside the
// target (as on a network file system).
struct NewFilePath {
    const char* name;
    bool withoutName;
};
const NewFilePath kNewFilePaths[] = {{"without a name", true}, {"under its name", false}};

void takeNewFilePath(const NewFilePath& path) {
    if (!path.withoutName)
        refuseFilesWithoutName();
}

// Whether a process waits for the lock (flock) of `file`, as the system's
// list of locks shows once it does; waits for that at most `bound`.
bool someoneWaitsForTheLockOf(const fs::path& file,
                              std::chrono::milliseconds bound = std::chrono::seconds(60)) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    // "1: -> FLOCK  ADVISORY  WRITE 1234 00:2d:5678 0 EOF": a waiter's line
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    const auto end = std::chrono::steady_clock::now() + bound;
    do {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find(" -> FLOCK ") != std::string::npos && line.find(inode) != std::string::npos)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// What stands beside the target while a writer writes under the name.
fs::path newFileOf(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".tessarin-neu");
}

// A write, of a new file, of an existing one and through a link, lists no
// folder: its cost does not grow with the files beside it.
TEST_F(WriteFileWhole, ListsNoFolder) {
    put(folder_ / "Kardune.INI", "alt");
    fs::create_symlink("Kardune.INI", folder_ / "verweis.INI");
    for (const NewFilePath& path : kNewFilePaths) {
        SCOPED_TRACE(path.name);
        EXPECT_EQ(exitStatusOfForked([&] {
                      takeNewFilePath(path);
                      endOnFolderListing();
                      const bool written = writeFileWhole(folder_ / "Kardune.INI", "neu") &&
                                           writeFileWhole(folder_ / "verweis.INI", "neuer") &&
                                           writeFileWhole(folder_ / (std::string("neu ") + path.name), "x");
                      return written ? 0 : 1;
                  }),
                  0);
        EXPECT_EQ(read(folder_ / "Kardune.INI"), "neuer");
    }
    EXPECT_EQ(names(), 4u);
}

// Writers of one file at the same time, each a process of its own: every
// write answers done, and the file is always one writer's text whole, on
// either path of the new file.
TEST_F(WriteFileWhole, WritersOfOneFileAtTheSameTimeEachWriteItWhole) {
    constexpr int kWriters = 3;
    constexpr int kRounds = 60;
    const fs::path file = folder_ / "Kardune.INI";
    const auto textOf = [](int writer) {
        return std::string(64 << 10, char('a' + writer));
    };
    for (const NewFilePath& path : kNewFilePaths) {
        SCOPED_TRACE(path.name);
        put(file, "alt");
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w) {
            const pid_t writer = ::fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) {
                ::close(start[1]);
                takeNewFilePath(path);
                char go;
                (void)!::read(start[0], &go, 1); // all begin together
                int failed = 0;
                for (int r = 0; r < kRounds; ++r) {
                    failed += writeFileWhole(file, textOf(w)) ? 0 : 1;
                    const std::string now = read(file);
                    failed += now.size() == textOf(0).size() &&
                                      now.find_first_not_of(now.front()) == std::string::npos
                                  ? 0
                                  : 1;
                }
                std::_Exit(std::min(failed, 100));
            }
            writers.push_back(writer);
        }
        ::close(start[0]);
        ::close(start[1]); // the start: every writer reads the end of the pipe
        for (const pid_t writer : writers)
            EXPECT_EQ(exitStatusOf(writer, std::chrono::minutes(2)), 0) << "writes failed or read cut";
        EXPECT_EQ(names(), 1u);
    }
}

// A writer ended on the way (here by the file-size limit's signal, while it
// writes under the name) leaves its new file; the next writer removes it,
// and leaves alone every other name, however alike.
TEST_F(WriteFileWhole, RemovesWhatAnEndedWriterLeftAndNothingElse) {
    const fs::path file = folder_ / "Kardune.INI";
    put(file, "alt");
    const int ended = exitStatusOfForked([&] {
        refuseFilesWithoutName();
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        (void)writeFileWhole(file, "ein Text, länger als die Grenze erlaubt");
        return 0;
    });
    ASSERT_EQ(ended, endedBySignal);
    ASSERT_TRUE(fs::exists(newFileOf(file)));
    EXPECT_EQ(read(newFileOf(file)), "ein Text");

    const char* others[] = {".Kardune.INI.tessarin-neu.1", ".Kardune.INI.12.x4",
                            ".Kardune.INI.999999.17",      "Kardune.INI.tessarin-neu",
                            ".Andere.INI.tessarin-neu",    ".kardune.ini.tessarin-neu"};
    for (const char* other : others)
        put(folder_ / other, "fremd");
    ASSERT_TRUE(writeFileWhole(file, "neu"));
    EXPECT_EQ(read(file), "neu");
    std::set<std::string> expected{"Kardune.INI"};
    expected.insert(std::begin(others), std::end(others));
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(folder_))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
}

// A writer in another process holds its new file under the name (in the
// middle of its write): the next writer waits until it has put its file in
// the target's place, then writes its own.
TEST_F(WriteFileWhole, AWriterWaitsForTheOneThatHoldsTheName) {
    const fs::path file = folder_ / "Kardune.INI";
    put(file, "alt");
    const fs::path held = newFileOf(file);
    put(held, "erster");
    const int fd = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(fd); // the lock stays the test's own
        refuseFilesWithoutName();
        std::_Exit(writeFileWhole(file, "zweiter") ? 0 : 1);
    }
    ASSERT_TRUE(someoneWaitsForTheLockOf(held));
    // The waiting writer took the held file for no leftover: it is there to
    // take the target's place.
    ASSERT_EQ(::rename(held.c_str(), file.c_str()), 0);
    ::close(fd);
    EXPECT_EQ(exitStatusOf(writer), 0);
    EXPECT_EQ(read(file), "zweiter");
    EXPECT_EQ(names(), 1u);
}

// A symbolic link that leads to no file, nowhere or round in a circle, is
// refused and kept: no plain file takes its place, and nothing is made where
// it leads.
TEST_F(WriteFileWhole, RefusesALinkThatLeadsToNoFileAndKeepsIt) {
    const struct {
        const char* link;
        const char* leadsTo;
        const char* reason;
    } cases[] = {
        {"fehlt.INI", "nirgends.INI", "führt ins Leere"},
        {"ordner.INI", "kein Ordner/Kardune.INI", "führt ins Leere"},
        {"selbst.INI", "selbst.INI", "führt im Kreis"},
        {"hin.INI", "her.INI", "führt im Kreis"},
    };
    fs::create_symlink("hin.INI", folder_ / "her.INI");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = folder_ / c.link;
        fs::create_symlink(c.leadsTo, link);
        const std::size_t before = names();
        const WholeFileWrite written = writeFileWhole(link, "neu");
        EXPECT_EQ(written.message(c.link), std::string("Die Datei \"") + c.link +
                                               "\" wird nicht geschrieben: Die symbolische Verknüpfung an "
                                               "ihrer Stelle " +
                                               c.reason + ".");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.leadsTo);
        EXPECT_EQ(names(), before);
    }
}

} // namespace
