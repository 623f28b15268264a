#include "core/tool_output.h"

#include "core/file_size_signal.h"
#include "support/temp_folder.h"
#include "testing/bound_by_file_permissions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessarin;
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

    tessarin::testing::TempFolder temp_;
    const fs::path& folder_ = temp_.path();
};

TEST_F(WriteFileWhole, ReplacesAFileKeepingItsModeAndTheLinksThatLeadToIt) {
    const fs::path file = folder_ / "export.txt";
    const fs::path link = folder_ / "verweis.txt";
    put(file, "alt und länger als das neue");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    fs::create_symlink(file.filename(), link);

    ASSERT_EQ(writeFileWhole(link, "neu"), 0);
    EXPECT_EQ(read(file), "neu");
    EXPECT_TRUE(fs::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), 2u);

    ASSERT_EQ(writeFileWhole(folder_ / "neu.txt", "ganz neu"), 0);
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
        const int error = writeFileWhole(file, "ein Text, länger als die Grenze erlaubt");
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
    EXPECT_EQ(writeFileWhole(file, "neu"), EACCES);
    EXPECT_EQ(read(file), "alt");
    EXPECT_EQ(names(), 1u);
}

// A device in the place of the name is written directly, never replaced by a
// file: a full one refuses.
TEST_F(WriteFileWhole, WritesIntoADeviceInPlace) {
    const fs::path link = folder_ / "voll";
    fs::create_symlink("/dev/full", link);
    EXPECT_EQ(writeFileWhole(link, "Text"), ENOSPC);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(names(), 1u);
    EXPECT_EQ(writeFileWhole(folder_, "Text"), EISDIR);
}

TEST(CutFileMessage, NamesTheFileAndTheCauseInGerman) {
    EXPECT_EQ(cutFileMessage("/daten/export.txt", EFBIG),
              "Die Datei \"/daten/export.txt\" konnte nicht vollständig geschrieben werden: Die Datei würde "
              "größer, als erlaubt ist.");
    EXPECT_EQ(cutFileMessage("a.png", 0), "Die Datei \"a.png\" konnte nicht vollständig geschrieben werden.");
}

} // namespace
