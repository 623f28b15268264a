/*
 * Checks that paths given in any letter case resolve to the spelling on disk. A fixture builds a
 * folder tree with a subfolder, a plain file and a file with non-ASCII letters, and removes it
 * after each test.
 */
#include "core/case_insensitive_path.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace tessarin;

class CaseInsensitivePath : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs from sharing one folder.
        root = fs::temp_directory_path() / ("cip-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Vuv" / "Sub");
        std::ofstream(root / "Vuv" / "vkrx.dbf") << "x";
        std::ofstream(root / "Vuv" / "Größe.txt") << "x";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(CaseInsensitivePath, FindsFilesInAnyCase) {
    EXPECT_EQ(findExistingPath(root / "VUV" / "VKRX.DBF"), root / "Vuv" / "vkrx.dbf");
    // The lookup folds non-ASCII letters too: "GRÖßE" finds "Größe".
    EXPECT_EQ(findExistingPath(root / "vuv" / "GRÖßE.TXT"), root / "Vuv" / "Größe.txt");
    EXPECT_EQ(findExistingPath(root / "VUV" / "SUB"), root / "Vuv" / "Sub");
    EXPECT_FALSE(findExistingPath(root / "VUV" / "missing.dbf"));
}

TEST_F(CaseInsensitivePath, NewFilesKeepTheirNameInAnExistingFolder) {
    // An existing folder takes its disk spelling while the new file keeps its given name; an
    // existing file takes its disk spelling.
    EXPECT_EQ(resolvePath(root / "VUV" / "NEW.DBF"), root / "Vuv" / "NEW.DBF");
    EXPECT_EQ(resolvePath(root / "vuv" / "VKRX.DBF"), root / "Vuv" / "vkrx.dbf");
}
