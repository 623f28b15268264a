/*
 * Tests the functions that read and edit sectioned key=value settings files held in Windows-1252
 * with CRLF line ends. Reads match sections and keys without regard to case and fall back to
 * defaults for missing files and entries. They go through a cache that parses a file again only
 * after it changes. Edits write a whole new file and rename it over the old one. They keep its
 * mode and a symbolic link in its place, and they exclude writers in other threads and processes.
 * They leave the file untouched on failure and report the cause through the handler set by
 * setProfileRefusalHandler.
 */
#include "support/child_process.h"
#include "support/office_rights.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "testing/bound_by_file_permissions.h"
#include "win/profile.h"
#include "win/profile_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tessarin::win;
using tessarin::testing::readBytes;
using tessarin::testing::writeBytes;

namespace {

// Returns 0 when stat fails. Comparing the number before and after a write tells an edit in place
// from a file renamed over the old one.
ino_t inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The file name is in mixed case, so tests can check that a file spelled differently on disk is
// still found.
class Profile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Must stay declared after dir, because its initializer calls dir.filePath.
    QString ini = dir.filePath("Kardune.INI");
};

// "Gr\xF6\xDF" is "Größ" in Windows-1252.
const QByteArray kFixture = "; Kommentar\r\n"
                            "[Allgemein]\r\n"
                            "Name = Wert  \r\n"
                            "Quoted=\"  mit Blanks  \"\r\n"
                            "Single='x'\r\n"
                            "Leer=\r\n"
                            "Zahl=42\r\n"
                            "Gr\xF6\xDF"
                            "e=\xFC\r\n"
                            "OhneGleich\r\n"
                            "Text=abc\r\n"
                            "Negativ=-5\r\n"
                            "Max=4294967295\r\n"
                            "Gross=2147483648\r\n"
                            "Riesig=99999999999\r\n"
                            "Plus= +12abc\r\n"
                            "[allgemein]\r\n"
                            "Name=Zweiter\r\n"
                            "\r\n"
                            "[  Leerzeichen  ]\r\n"
                            "  Key  =  v w  \r\n";

TEST_F(Profile, ReadsStringsAsTheProfileFunctionsDo) {
    writeBytes(ini, kFixture);
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        int buffer;
        QString expected;
    };
    // The cases show that trailing blanks are trimmed, and that double or single quotes are
    // stripped while the blanks inside them are kept. An empty value gives "" rather than the
    // default, and the default itself is trimmed. A line without "=" reads as "". The buffer size
    // counts a terminator, so a buffer of 3 yields the two characters "We" and a buffer of 0
    // yields "".
    const Case cases[] = {
        {"Allgemein", "Name", "", 1024, "Wert"},
        {"ALLGEMEIN", "NAME", "", 1024, "Wert"}, // the first of two same sections wins
        {"Allgemein", "Quoted", "", 1024, "  mit Blanks  "},
        {"Allgemein", "Single", "", 1024, "x"},
        {"Allgemein", "Leer", "dflt", 1024, ""},
        {"Allgemein", "Fehlt", " ", 1024, ""},
        {"Allgemein", "Fehlt", "abc  ", 1024, "abc"},
        {"Fehlt", "Name", "d", 1024, "d"},
        {"ALLGEMEIN", "GRÖßE", "", 1024, "ü"},
        {"allgemein", "größe", "", 1024, "ü"},
        {"Allgemein", "OhneGleich", "d", 1024, ""},
        {"leerzeichen", "KEY", "", 1024, "v w"},
        {"Allgemein", "Name", "", 3, "We"},
        {"Allgemein", "Name", "", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPrivateProfileString(c.section, c.key, c.defaultValue, c.buffer, ini), c.expected)
            << c.section << "/" << c.key << " buffer " << c.buffer;
}

TEST_F(Profile, ReadsUnsignedNumbers) {
    writeBytes(ini, kFixture);
    struct Case {
        const char* key;
        std::uint32_t expected;
    };
    // Text with no leading digit gives 0, while a missing or empty entry gives the default 7.
    // Negativ gives 0, and Riesig is clamped to the largest 32-bit value. For Plus the blank and
    // the "+" are skipped and the digits before "abc" give 12.
    const Case cases[] = {
        {"Zahl", 42},   {"Text", 0},         {"Fehlt", 7},           {"Leer", 7},
        {"Negativ", 0}, {"Max", 4294967295}, {"Gross", 2147483648u}, {"Riesig", 4294967295},
        {"Plus", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPrivateProfileInt("Allgemein", c.key, 7, ini), c.expected) << c.key;
    // A missing file gives the default as well.
    EXPECT_EQ(getPrivateProfileInt("Allgemein", "Zahl", 7, dir.filePath("fehlt.ini")), 7u);
}

TEST_F(Profile, AMissingFileReadsAsDefaults) {
    EXPECT_EQ(getPrivateProfileString("A", "B", " ", 1024, ini), "");
    EXPECT_TRUE(getPrivateProfileKeyNames("A", 1024, ini).isEmpty());
    // Reading never creates the file.
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(Profile, ListsWholeKeyNamesThatFitTheBuffer) {
    // The comment line in section S is not a key, and keys of the following section [T] are not
    // listed.
    writeBytes(ini, "[S]\r\nA=1\r\nBB=2\r\n; nicht\r\nCCC=3\r\n[T]\r\nD=4\r\n");
    EXPECT_EQ(getPrivateProfileKeyNames("s", 1024, ini), QStringList({"A", "BB", "CCC"}));
    // The sizes fit a count of each name's length plus one and one more for the list: A 2 + BB 3 +
    // CCC 4 + 1 = 10. With 9, CCC no longer fits and is dropped whole.
    EXPECT_EQ(getPrivateProfileKeyNames("S", 10, ini), QStringList({"A", "BB", "CCC"}));
    EXPECT_EQ(getPrivateProfileKeyNames("S", 9, ini), QStringList({"A", "BB"}));
    EXPECT_TRUE(getPrivateProfileKeyNames("Fehlt", 1024, ini).isEmpty());
}

TEST_F(Profile, WritesEditTheFileInPlaceOfItsLines) {
    struct Case {
        const char* name;
        QByteArray before;
        std::function<bool(const QString&)> write;
        QByteArray after;
    };
    // The cases show that LF line ends come back as CRLF and that blanks around "=" are dropped
    // while the key's stored spelling is kept. A new key goes after its section's last key, before
    // the blank line, and a new section goes at the end after an empty line. Deleting a section
    // removes its keys and the blank line that preceded it.
    const Case cases[] = {
        {"creates the file on first write",
         {},
         [](const QString& f) { return writePrivateProfileString("PROJEKTE", "NEU_NUMMER", "42", f); },
         "[PROJEKTE]\r\nNEU_NUMMER=42\r\n"},
        {"replaces a value, keeping the key's spelling and the other lines",
         "; c\n[Sec]\nKey = alt\nOther=1\n",
         [](const QString& f) { return writePrivateProfileString("SEC", "KEY", "neu", f); },
         "; c\r\n[Sec]\r\nKey=neu\r\nOther=1\r\n"},
        {"adds a key after the section's last line", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
         [](const QString& f) { return writePrivateProfileString("a", "z", "3", f); },
         "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"adds a section at the end after an empty line", "[A]\r\nx=1\r\n",
         [](const QString& f) { return writePrivateProfileString("B", "y", "2", f); },
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"writes Windows-1252",
         {},
         [](const QString& f) { return writePrivateProfileString("Maße", "Größe", "Fußweg", f); },
         "[Ma\xDF"
         "e]\r\nGr\xF6\xDF"
         "e=Fu\xDFweg\r\n"},
        {"deletes a key", "[A]\r\nx=1\r\ny=2\r\n",
         [](const QString& f) { return deletePrivateProfileKey("A", "X", f); }, "[A]\r\ny=2\r\n"},
        {"deletes a section with its keys", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n",
         [](const QString& f) { return deletePrivateProfileSection("b", f); },
         "[A]\r\nx=1\r\n\r\n[C]\r\nz=3\r\n"},
    };
    for (const Case& c : cases) {
        QFile::remove(ini);
        // A default-constructed QByteArray is null, and a null "before" means the file does not
        // exist at all.
        if (!c.before.isNull())
            writeBytes(ini, c.before);
        EXPECT_TRUE(c.write(ini)) << c.name;
        EXPECT_EQ(readBytes(ini), c.after) << c.name;
    }
}

TEST_F(Profile, DeletingWhatIsMissingLeavesTheFileUntouched) {
    const QByteArray before = "[A]\nx=1\n";
    writeBytes(ini, before);
    const ino_t original = inode(ini);
    // Deleting what is missing, and writing the value already there, still answer true.
    EXPECT_TRUE(deletePrivateProfileKey("A", "fehlt", ini));
    EXPECT_TRUE(deletePrivateProfileSection("Fehlt", ini));
    EXPECT_TRUE(deletePrivateProfileKey("Fehlt", "x", ini));
    EXPECT_TRUE(writePrivateProfileString("A", "x", "1", ini)); // same value
    EXPECT_EQ(readBytes(ini), before);
    // An unchanged inode shows the file was not replaced either.
    EXPECT_EQ(inode(ini), original);
    EXPECT_TRUE(deletePrivateProfileKey("A", "x", dir.filePath("fehlt.ini")));
    // A delete in a missing file succeeds without creating the file.
    EXPECT_FALSE(QFile::exists(dir.filePath("fehlt.ini")));
}

TEST_F(Profile, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    writeBytes(ini, "[A]\r\nx=1\r\n");
    const ino_t original = inode(ini);
    EXPECT_TRUE(writePrivateProfileString("A", "x", "2", ini));
    // A new inode shows the old file was replaced, not rewritten in place.
    EXPECT_NE(inode(ini), original); // a new file renamed over the old one
    // Hidden entries are listed too, so any leftover temporary file would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Kardune.INI"}));
}

// The new file takes the old one's mode, and a settings file that is a
// link to one elsewhere stays that link.
TEST_F(Profile, AWriteKeepsTheModeAndALinkInTheFilesPlace) {
    const QString elsewhere = dir.filePath("Gemeinsam.INI");
    writeBytes(elsewhere, "[A]\r\nx=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(elsewhere, ini));
    EXPECT_TRUE(writePrivateProfileString("A", "x", "2", ini));
    EXPECT_EQ(QFileInfo(ini).symLinkTarget(), elsewhere);
    EXPECT_EQ(readBytes(elsewhere), "[A]\r\nx=2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere).constData(), &st), 0);
    // The 07777 mask drops the file-type bits from st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Profile, FindsTheFileWithoutRegardToCase) {
    writeBytes(dir.filePath("kardune.ini"), "[A]\r\nx=1\r\n");
    EXPECT_EQ(getPrivateProfileString("A", "x", "", 1024, ini), "1");
    EXPECT_TRUE(writePrivateProfileString("A", "x", "2", ini));
    // Only the lower-case file exists afterwards, so the write replaced it instead of creating a
    // file under the requested spelling.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"kardune.ini"}));
    EXPECT_EQ(readBytes(dir.filePath("kardune.ini")), "[A]\r\nx=2\r\n");
}

TEST_F(Profile, AWriteThatCannotHappenChangesNothing) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    const QString missing = dir.filePath("fehlt/Kardune.INI");
    // A write into a missing folder fails and creates neither the folder nor the file.
    EXPECT_FALSE(writePrivateProfileString("A", "x", "1", missing));
    EXPECT_FALSE(QFile::exists(missing));

    writeBytes(ini, "[A]\r\nx=1\r\n");
    QFile::setPermissions(ini, QFile::ReadOwner);
    EXPECT_FALSE(writePrivateProfileString("A", "x", "2", ini));
    EXPECT_FALSE(deletePrivateProfileSection("A", ini));
    EXPECT_EQ(readBytes(ini), "[A]\r\nx=1\r\n");
    // Write permission is given back so the folder can be cleaned up and the next part can write.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);

    // The folder loses write permission, so no new file can be created in it to rename over the
    // old one.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(writePrivateProfileString("A", "x", "2", ini));
    // Restored before the check below, so the folder can be removed even if that check fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readBytes(ini), "[A]\r\nx=1\r\n");
}

// A write the system refuses (a file made read-only, a folder the user may
// not write, a file the user may not read) answers failure, and the refusal
// handler is told why in German.
TEST_F(Profile, AWriteTheSystemRefusesSaysWhy) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    const struct {
        const char* what;
        QString path;
        QFile::Permissions refusing;
        const char* why;
    } cases[] = {
        {"a file made read-only", ini, QFile::ReadOwner, "Keine Berechtigung"},
        {"a folder the user may not write", dir.path(), QFile::ReadOwner | QFile::ExeOwner,
         "Keine Berechtigung"},
        {"a file the user may not read", ini, QFile::WriteOwner, "kann nicht gelesen werden"},
    };
    const QByteArray before = "[A]\r\nx=1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList told;
        setProfileRefusalHandler([&told](const QString& text) { told << text; });
        ASSERT_TRUE(writeBytes(ini, before));
        // The old permissions are saved and put back right after the write, so the next case and
        // the folder's removal are not blocked.
        const QFile::Permissions permissions = QFile::permissions(c.path);
        ASSERT_TRUE(QFile::setPermissions(c.path, c.refusing));
        EXPECT_FALSE(writePrivateProfileString("A", "x", "2", ini));
        ASSERT_TRUE(QFile::setPermissions(c.path, permissions));
        // Cleared before the ASSERTs below, so a failing ASSERT cannot leave the handler holding a
        // reference to this loop's local list.
        setProfileRefusalHandler({});
        EXPECT_EQ(readBytes(ini), before);
        ASSERT_EQ(told.size(), 1);
        // The message must name the file in double quotes.
        EXPECT_TRUE(told.front().contains("\"" + ini + "\"")) << told.front().toStdString();
        EXPECT_TRUE(told.front().contains(QString::fromUtf8(c.why))) << told.front().toStdString();
    }
}

// In a sticky folder, a user who may write another user's settings file
// may still not replace it: the write answers failure and says why.
TEST_F(Profile, AWriteToAnotherUsersFileInAStickyFolderSaysWhy) {
    using namespace tessarin::testing;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the file to another user and write it as one";
    const TempFolder sticky(folderEveryUserReaches());
    // Mode 01777 is everyone's full access plus the sticky bit.
    ASSERT_EQ(::chmod(sticky.path().c_str(), 01777), 0);
    const QString file = QString::fromStdString((sticky / "Kardune.INI").string());
    const QByteArray before = "[A]\r\nx=1\r\n";
    ASSERT_TRUE(writeBytes(file, before));
    // The writer's own group, so that nothing but the folder refuses.
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 0, kMembersOwnGroup), 0);
    // Mode 0666 lets the member write the file's contents, so only the sticky bit stands in the
    // way of replacing it.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    // The lambda runs as kGroupMember, and its result is the exit status, so 0 means every
    // condition held.
    EXPECT_EQ(exitStatusAsUser(kGroupMember, kMembersOwnGroup, {kMembersOwnGroup},
                               [&] {
                                   QStringList told;
                                   setProfileRefusalHandler([&told](const QString& text) { told << text; });
                                   const bool written = writePrivateProfileString("A", "x", "2", file);
                                   // The messages go to stderr so they show in the test output
                                   // when the check fails.
                                   std::fprintf(stderr, "%s\n", qPrintable(told.join('\n')));
                                   return !written && told.size() == 1 &&
                                                  told.front().contains("\"" + file + "\"") &&
                                                  told.front().contains("Keine Berechtigung")
                                              ? 0
                                              : 1;
                               }),
              0);
    EXPECT_EQ(readBytes(file), before);
}

// A settings file whose name is a symbolic link that leads to no file,
// nowhere or round in a circle: the write is refused and said so, and the
// link stays.
TEST_F(Profile, AWriteThroughALinkThatLeadsToNoFileIsRefusedAndSaidSo) {
    // The second link is named Kardune.INI and leads to itself.
    const struct {
        const char* leadsTo;
        const char* reason;
    } cases[] = {{"nirgends.INI", "führt ins Leere"}, {"Kardune.INI", "führt im Kreis"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leadsTo);
        QStringList told;
        setProfileRefusalHandler([&told](const QString& text) { told << text; });
        // The target is relative, so it is resolved against the link's folder, which is why the
        // check below compares it with dir.filePath.
        ASSERT_EQ(::symlink(c.leadsTo, QFile::encodeName(ini).constData()), 0);
        EXPECT_FALSE(writePrivateProfileString("A", "x", "1", ini));
        setProfileRefusalHandler({});
        EXPECT_EQ(QFileInfo(ini).symLinkTarget(), dir.filePath(QString::fromUtf8(c.leadsTo)));
        // The link is the folder's only entry afterwards, so the write neither created a target
        // nor left a temporary file.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"Kardune.INI"}));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.front().contains(QString::fromUtf8(c.reason))) << told.front().toStdString();
        // Removed so the next case can create its link under the same name.
        ASSERT_EQ(::unlink(QFile::encodeName(ini).constData()), 0);
    }
}

// A write cut short by the file-size limit (the disk full alike): the
// writer is told, and the file keeps every byte it had.
TEST_F(Profile, AWriteCutShortAnswersFailureAndKeepsTheOldFile) {
    // The file is over 1000 bytes, ten times the 100-byte limit below, so any rewrite is cut
    // short.
    const QByteArray old = "[A]\r\nlang=" + QByteArray(1000, 'x') + "\r\n[B]\r\ny=1\r\n";
    const struct {
        const char* edit;
        std::function<bool()> write;
    } cases[] = {
        {"write a value",
         [&] {
             return writePrivateProfileString("B", "y", "2", ini);
         }},
        {"delete a key",
         [&] {
             return deletePrivateProfileKey("B", "y", ini);
         }},
        {"delete a section",
         [&] {
             return deletePrivateProfileSection("B", ini);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        ASSERT_TRUE(writeBytes(ini, old));
        // The lambda gives 1 when the edit claims success, so an exit status of 0 means the edit
        // answered failure.
        EXPECT_EQ(tessarin::testing::exitStatusUnderFileSizeLimit(100, [&] { return c.write() ? 1 : 0; }), 0);
        EXPECT_EQ(readBytes(ini), old);
        // No partly written temporary file may remain.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Kardune.INI"}));
    }
}

// Line breaks or NUL in any part, and "=", brackets or a leading ";" in a name, could split one
// entry into several lines or read as another section or key.
TEST_F(Profile, TextThatWouldBreakTheLinesIsNeverWritten) {
    const QByteArray before = "[A]\r\nx=1\r\n";
    writeBytes(ini, before);
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    struct Case {
        QString section, key, value;
        // A value can only be written, but a bad section or key is also a bad name to delete.
        bool nameRefused; // also refused for deleting
    };
    const Case refused[] = {
        {"A", "x", "1\r\n[ACAD]\r\nStart=evil", false},
        {"A", "x", "1\nStart=evil", false},
        {"A", "x", "1\r", false},
        {"A", "x", nul, false},
        {"A", "x\ny", "1", true},
        {"A", nul, "1", true},
        {"A", "x=y", "1", true},
        {"A", "x]", "1", true},
        {"A", "[ACAD", "1", true},
        {"A", " ;x", "1", true},
        {"A\r\n[B", "x", "1", true},
        {"A]", "x", "1", true},
        {"A=", "x", "1", true},
        {nul, "x", "1", true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE((c.section + "|" + c.key + "|" + c.value).toStdString());
        EXPECT_FALSE(isWritableProfileEntry(c.section, c.key, c.value));
        EXPECT_FALSE(writePrivateProfileString(c.section, c.key, c.value, ini));
        if (c.nameRefused) {
            EXPECT_FALSE(deletePrivateProfileKey(c.section, c.key, ini));
        }
        EXPECT_EQ(readBytes(ini), before);
    }
    // A section name with a line break or a closing bracket is refused for deletion too.
    EXPECT_FALSE(deletePrivateProfileSection("A\n", ini));
    EXPECT_FALSE(deletePrivateProfileSection("A]", ini));
    EXPECT_EQ(readBytes(ini), before);
    // Brackets, equals signs and semicolons are ordinary value text.
    EXPECT_TRUE(writePrivateProfileString("A", "x", "[B] y=z; w", ini));
    // A value is taken as it stands, up to the end of its line.
    EXPECT_EQ(getPrivateProfileString("A", "x", "", 1024, ini), "[B] y=z; w");
    EXPECT_EQ(readBytes(ini), "[A]\r\nx=[B] y=z; w\r\n");
}

// The file holds Windows-1252: a letter it has no byte for is refused in a
// section, a key or a value, and nothing is stored as "?". A letter spelled
// with a combining accent is the composed letter the file holds, so writing
// it again finds its key instead of adding a line.
TEST_F(Profile, TextIsComposedAndALetterTheFileCannotHoldIsRefused) {
    const QByteArray before = "[A]\r\nx=1\r\n";
    writeBytes(ini, before);
    const struct {
        QString section, key, value;
        const char* refusal;
    } refused[] = {
        {"A", "x", QStringLiteral("Ωmega"),
         "Der Eintrag [A] x enthält das Zeichen „Ω“ (U+03A9), das die Einstellungsdatei nicht speichern "
         "kann."},
        {"A", "x", QStringLiteral("Łódź"),
         "Der Eintrag [A] x enthält das Zeichen „Ł“ (U+0141), das die Einstellungsdatei nicht speichern "
         "kann."},
        {"A", QStringLiteral("ą"), "1",
         "Der Eintrag [A] ą enthält das Zeichen „ą“ (U+0105), das die Einstellungsdatei nicht speichern "
         "kann."},
        {QStringLiteral("😀"), "x", "1",
         "Der Eintrag [😀] x enthält das Zeichen „😀“ (U+1F600), das die Einstellungsdatei nicht speichern "
         "kann."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE((c.section + "|" + c.key + "|" + c.value).toStdString());
        // The message is in German and names the entry, the first character the file cannot store
        // and its code point. For storable text the result is an empty QString.
        EXPECT_EQ(unstorableProfileTextRefusal(c.section, c.key, c.value), QString::fromUtf8(c.refusal));
        EXPECT_FALSE(writePrivateProfileString(c.section, c.key, c.value, ini));
        EXPECT_EQ(readBytes(ini), before);
    }

    // A letter followed by a combining acute composes into a single letter that Windows-1252 has.
    const QString decomposedRene = QStringLiteral("Rene\u0301");
    const QString decomposedCafe = QStringLiteral("Cafe\u0301");
    EXPECT_EQ(unstorableProfileTextRefusal("A", decomposedCafe, decomposedRene), QString());
    EXPECT_TRUE(writePrivateProfileString("A", decomposedCafe, decomposedRene, ini));
    // This write finds the key the previous line wrote instead of adding a second one.
    EXPECT_TRUE(writePrivateProfileString("A", decomposedCafe, QStringLiteral("Zoe\u0308"), ini));
    EXPECT_TRUE(writePrivateProfileString("A", QStringLiteral("Café"), QStringLiteral("Zoë"), ini));
    // The decomposed and the precomposed spellings all ended up in one line, written in composed
    // form.
    EXPECT_EQ(readBytes(ini), "[A]\r\nx=1\r\nCaf\xE9=Zo\xEB\r\n");
    EXPECT_EQ(getPrivateProfileString("A", decomposedCafe, "", 1024, ini), QStringLiteral("Zoë"));
    // The decomposed name deletes the line that holds the composed one.
    EXPECT_TRUE(deletePrivateProfileKey("A", decomposedCafe, ini));
    EXPECT_EQ(readBytes(ini), before);
}

TEST_F(Profile, EveryReadSeesTheFileAsItIsNow) {
    writeBytes(ini, "[A]\r\nx=1\r\n");
    EXPECT_EQ(getPrivateProfileString("A", "x", "", 1024, ini), "1");
    // Written in place by another program, same size.
    writeBytes(ini, "[A]\r\nx=2\r\n");
    // UTIME_OMIT leaves the access time alone. The modification time is set 5 seconds ahead,
    // because the new content has the same size and the change has to be visible in the file's
    // size and time.
    struct timespec later[2] = {{0, UTIME_OMIT}, {0, 0}};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &later[1]), 0);
    later[1].tv_sec += 5;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(ini).constData(), later, 0), 0);
    EXPECT_EQ(getPrivateProfileString("A", "x", "", 1024, ini), "2");
    // Written here, and replaced by a renamed file.
    EXPECT_TRUE(writePrivateProfileString("A", "x", "3", ini));
    EXPECT_EQ(getPrivateProfileInt("A", "x", 0, ini), 3u);
    writeBytes(dir.filePath("neu.ini"), "[A]\r\nx=4\r\ny=5\r\n");
    // The rename gives the name a different file with the same path.
    ASSERT_TRUE(QFile::remove(ini) && QFile::rename(dir.filePath("neu.ini"), ini));
    EXPECT_EQ(getPrivateProfileKeyNames("A", 1024, ini), QStringList({"x", "y"}));
    QFile::remove(ini);
    // Once the file is gone, the read answers the default again.
    EXPECT_EQ(getPrivateProfileString("A", "x", "weg", 1024, ini), "weg");
}

// The program asks the same few files hundreds of times during a start: an
// unchanged file is parsed once, and every change is read again.
TEST_F(Profile, AFileIsParsedOncePerChange) {
    writeBytes(ini, "[A]\r\nx=1\r\n");
    const ProfileRead first = readCachedProfileFile(ini);
    ASSERT_EQ(first.state, ProfileRead::Read);
    // The documents are compared for identity, so an equal result means the parsed document was
    // reused.
    EXPECT_EQ(readCachedProfileFile(ini).document, first.document) << "an unchanged file is not parsed again";
    EXPECT_EQ(getPrivateProfileString("A", "x", "", 1024, ini), "1");
    EXPECT_EQ(readCachedProfileFile(ini).document, first.document);

    EXPECT_TRUE(writePrivateProfileString("A", "x", "2", ini));
    const ProfileRead changed = readCachedProfileFile(ini);
    EXPECT_NE(changed.document, first.document);
    EXPECT_EQ(readCachedProfileFile(ini).document, changed.document);
    // readProfileFile skips the cache, so it parses anew even though the file has not changed.
    EXPECT_NE(readProfileFile(ini).document, changed.document) << "a writer reads past the cache";
}

// The bound is what a settings file of this system can never reach: one of
// five megabytes is no settings file and is refused, one just below four is
// read.
TEST_F(Profile, TheBoundOfASettingsFileLiesAtFourMegabytes) {
    const QByteArray head = "[System]\r\nLoadMap=1\r\n";
    // 4 << 20 is 4194304 bytes, and the file is 64 bytes short of that.
    writeBytes(ini, head + QByteArray((4 << 20) - head.size() - 64, ';'));
    EXPECT_EQ(getPrivateProfileString("System", "LoadMap", "0", 1024, ini), "1");
    QStringList told;
    setProfileRefusalHandler([&told](const QString& text) { told << text; });
    // About 5 MiB, so the file is refused: the read gives the default "0" and the handler is told
    // once.
    writeBytes(ini, head + QByteArray(5 << 20, ';'));
    EXPECT_EQ(getPrivateProfileString("System", "LoadMap", "0", 1024, ini), "0");
    EXPECT_EQ(told.size(), 1);
    setProfileRefusalHandler({});
}

TEST_F(Profile, AFileTooLargeIsNeitherReadNorWrittenAndSaidSoOncePerChange) {
    QStringList told;
    setProfileRefusalHandler([&told](const QString& text) { told << text; });
    QByteArray huge = "[System]\r\nLoadMap=1\r\n";
    // The header makes the file longer than maxProfileFileBytes.
    huge += QByteArray(int(maxProfileFileBytes), ';');
    writeBytes(ini, huge);
    // Three reads of the unchanged file give one message only.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(getPrivateProfileString("System", "LoadMap", "0", 1024, ini), "0");
    EXPECT_EQ(getPrivateProfileInt("System", "LoadMap", 7, ini), 7u);
    EXPECT_FALSE(writePrivateProfileString("System", "LoadMap", "2", ini));
    EXPECT_FALSE(deletePrivateProfileSection("System", ini));
    // The refused write and delete leave every byte as it was.
    EXPECT_EQ(readBytes(ini), huge);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains("\"" + ini + "\"")) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains("zu groß")) << told.front().toStdString();

    // One more byte is a change, so the refusal is reported again.
    huge += ';';
    writeBytes(ini, huge);
    EXPECT_EQ(getPrivateProfileString("System", "LoadMap", "0", 1024, ini), "0");
    EXPECT_EQ(told.size(), 2) << "a changed file is told again";

    writeBytes(ini, "[System]\r\nLoadMap=1\r\n");
    EXPECT_EQ(getPrivateProfileString("System", "LoadMap", "0", 1024, ini), "1");
    // A file within the bound reads normally and adds no message.
    EXPECT_EQ(told.size(), 2);
    setProfileRefusalHandler({});
}

TEST_F(Profile, WritersAtTheSameTimeLoseNothing) {
    // Four threads each write 25 distinct keys, 100 in all. Every write reads the file, adds its
    // key and replaces the file, so a write that overlapped another could drop that one's key. The
    // count checks that none was lost.
    constexpr int kWriters = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([this, w] {
            for (int k = 0; k < kKeys; ++k)
                writePrivateProfileString("S", QString("W%1K%2").arg(w).arg(k), "1", ini);
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(getPrivateProfileKeyNames("S", 1 << 20, ini).size(), kWriters * kKeys);
}

// One writer by the file's name, one through a link in another folder, each
// a process of its own: each excludes the other while it reads, changes and
// replaces the file, so every key of both is in it.
TEST_F(Profile, WritersByNameAndThroughALinkInAnotherFolderLoseNothing) {
    constexpr int kKeys = 150;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Programm") && QDir(dir.path()).mkdir("Benutzer"));
    const QString byName = dir.filePath("Programm/Kardune.INI");
    const QString throughLink = dir.filePath("Benutzer/Kardune.INI");
    ASSERT_TRUE(writeBytes(byName, "[S]\r\n"));
    ASSERT_TRUE(QFile::link(byName, throughLink));
    // The pipe is a start gate: both children block reading it until the parent closes the write
    // end and the read sees end of file.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> writers;
    for (const QString& file : {byName, throughLink}) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(start[1]);
            char go;
            (void)!::read(start[0], &go, 1); // both begin together
            int written = 0;
            for (int k = 0; k < kKeys; ++k)
                written +=
                    writePrivateProfileString("S", QString("%1K%2").arg(writers.size()).arg(k), "1", file);
            // _Exit skips destructors and exit handlers, so the child neither removes the shared
            // temporary folder nor runs the test framework's shutdown.
            std::_Exit(written == kKeys ? 0 : 1);
        }
        writers.push_back(writer);
    }
    ::close(start[0]);
    ::close(start[1]); // the start: both read the end of the pipe
    for (const pid_t writer : writers)
        EXPECT_EQ(tessarin::testing::exitStatusOf(writer, std::chrono::minutes(2)), 0);
    // 2 × 150 = 300 keys, every key of both writers.
    EXPECT_EQ(getPrivateProfileKeyNames("S", 1 << 20, byName).size(), 2 * kKeys);
    // Writes through the link replaced the file it points to, not the link.
    EXPECT_TRUE(QFileInfo(throughLink).isSymLink());
}

// A settings file with a second name, which would go on showing the old
// settings, is not split: the write is refused and said so in German.
TEST_F(Profile, AWriteThatWouldSplitAFileWithTwoNamesIsRefusedAndSaidSo) {
    QStringList told;
    setProfileRefusalHandler([&told](const QString& text) { told << text; });
    const QByteArray before = "[A]\r\nx=1\r\n";
    writeBytes(ini, before);
    // A hard link gives the file a second name. A new file renamed over one name would leave the
    // other name on the old content.
    ASSERT_EQ(::link(QFile::encodeName(ini).constData(),
                     QFile::encodeName(dir.filePath("ZWEITER.INI")).constData()),
              0);
    EXPECT_FALSE(writePrivateProfileString("A", "x", "2", ini));
    EXPECT_FALSE(deletePrivateProfileKey("A", "x", ini));
    EXPECT_EQ(readBytes(ini), before);
    EXPECT_EQ(readBytes(dir.filePath("ZWEITER.INI")), before);
    // Both refused edits together produce a single message.
    ASSERT_EQ(told.size(), 1) << "told once while the file stays as it is";
    EXPECT_TRUE(told.front().contains("\"" + ini + "\"")) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains("2 Namen")) << told.front().toStdString();
    setProfileRefusalHandler({});
}

TEST(WinIni, LivesInTheUsersConfigurationFolder) {
    EXPECT_TRUE(winIniPath().endsWith("/tessarin/WIN.INI"));
    // When XDG_CONFIG_HOME is set, the file must lie right beneath it.
    if (!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        EXPECT_EQ(winIniPath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/tessarin/WIN.INI");
    }
}

} // namespace
