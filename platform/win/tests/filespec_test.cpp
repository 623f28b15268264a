/*
 * Checks that FileSpec splits a path into folder, file name and extension and rebuilds it
 * unchanged, and that the current folder is set through a name in any case and reported in its
 * on-disk spelling.
 */
#include "win/current_folder.h"
#include "win/filespec.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessarin::win;

namespace {

TEST(FileSpec, SplitsAPathIntoItsParts) {
    struct Case {
        QString full, path, fileName, extension;
    };
    // Only the last dot in the final part starts an extension: "a.tar.gz" gives ".gz", while "v.1"
    // and ".profile" give none.
    const Case cases[] = {
        {"/opt/VUV/Kardune.INI", "/opt/VUV/", "Kardune", ".INI"},
        {"Kardune.INI", "", "Kardune", ".INI"},
        {"../Kardune.INI", "../", "Kardune", ".INI"},
        {"/opt/VUV/", "/opt/VUV/", "", ""},
        {"/opt/v.1/README", "/opt/v.1/", "README", ""},
        {"/home/u/.profile", "/home/u/", ".profile", ""},
        {"a.tar.gz", "", "a.tar", ".gz"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const FileSpec spec(c.full);
        EXPECT_EQ(spec.Drive(), "");
        EXPECT_EQ(spec.Path(), c.path) << c.full.toStdString();
        EXPECT_EQ(spec.FileName(), c.fileName) << c.full.toStdString();
        EXPECT_EQ(spec.Extension(), c.extension) << c.full.toStdString();
        // FullPath joins the parts back to exactly the input.
        EXPECT_EQ(spec.FullPath(), c.full);
    }
}

TEST(CurrentFolder, IsSetAndFoundWithoutRegardToCase) {
    const QString before = currentFolder();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("VUV"));
    // "vuv" finds the folder "VUV"; currentFolder then answers its canonical spelling.
    EXPECT_TRUE(setCurrentFolder(dir.filePath("vuv")));
    EXPECT_EQ(currentFolder(), QDir(dir.filePath("VUV")).canonicalPath());
    EXPECT_FALSE(setCurrentFolder(dir.filePath("fehlt")));
    EXPECT_FALSE(setCurrentFolder(""));
    // The failed calls left the current folder as it was.
    EXPECT_EQ(currentFolder(), QDir(dir.filePath("VUV")).canonicalPath());
    // The current folder is process-wide, so it is put back for later tests.
    EXPECT_TRUE(setCurrentFolder(before));
}

} // namespace
