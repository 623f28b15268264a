/*
 * Tests IniFileSpec against real files in a temporary folder and compares the exact bytes on disk.
 * The cases cover how a bare name is bound to the current folder, case-blind section and key
 * names, trimmed values, the 1023-character cut, CRLF lines with a blank line between sections,
 * deleting, emptying and a QVariant round trip. The WinIni fixture points XDG_CONFIG_HOME at the
 * temporary folder so that WinIniFileSpec's file lands there. Both fixtures put back what they
 * change, because the current folder and the environment are process-wide.
 */
#include "utility/ini_filespec.h"
#include "utility/win_ini_filespec.h"

#include "support/test_files.h"
#include "win/current_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace tessarin::utility {

using tessarin::testing::readBytes;
using tessarin::testing::writeBytes;
using tessarin::win::currentFolder;
using tessarin::win::setCurrentFolder;

namespace {

// The current folder is saved before each test and restored after it, because tests here change
// it.
class IniFile : public ::testing::Test {
protected:
    void SetUp() override { before = currentFolder(); }
    void TearDown() override { setCurrentFolder(before); }
    QTemporaryDir dir;
    QString before;
};

// The bare name is bound to PLAN/VUV at construction. After the switch back to the parent folder,
// the write must still land there and not in the new current folder.
TEST_F(IniFile, ABareNameIsTakenInTheCurrentFolderOnceAndForAll) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("PLAN/VUV"));
    ASSERT_TRUE(setCurrentFolder(dir.filePath("PLAN/VUV")));
    IniFileSpec ini("Kardune.INI");
    const QString expected = currentFolder() + "/Kardune.INI";
    EXPECT_EQ(ini.FullPath(), expected);
    EXPECT_EQ(ini.FileName(), "Kardune");
    // The full path has no drive letter here, so Drive is empty.
    EXPECT_EQ(ini.Drive(), "");
    ASSERT_TRUE(setCurrentFolder(dir.path()));
    ini.WriteString("System", "Logging", "1");
    EXPECT_EQ(ini.FullPath(), expected);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_FALSE(QFile::exists(dir.filePath("Kardune.INI")));
}

TEST_F(IniFile, ANameWithAFolderStaysAsGiven) {
    // An absolute path and a relative path with a folder part are both kept verbatim. Neither is
    // joined to the current folder.
    EXPECT_EQ(IniFileSpec("/opt/VUV/Kardune.INI").FullPath(), "/opt/VUV/Kardune.INI");
    EXPECT_EQ(IniFileSpec("../Kardune.INI").FullPath(), "../Kardune.INI");
}

TEST_F(IniFile, ReadsGiveEmptyTextOrZeroForWhatIsMissing) {
    const QString path = dir.filePath("Kardune.INI");
    // "Name = Plan  " checks trimming on both sides of the value. Gross lies past the signed
    // 32-bit range. Lang is 1500 characters long, to exercise the cut.
    writeBytes(path, "[System]\r\nLogging=1\r\nName = Plan  \r\nText=abc\r\nGross=2147483648\r\n"
                     "Klein=gro\xDF\r\nLang=" +
                         QByteArray(1500, 'x') + "\r\n");
    const IniFileSpec ini(path);
    const IniFileSpec missingFile(dir.filePath("fehlt.ini"));
    struct Case {
        const IniFileSpec* ini;
        const char* section;
        const char* key;
        QString text;
        qint64 number;
    };
    // "Plan" and "abc" have no digits and read as 0. 2147483648 survives because GetInt returns a
    // 64-bit number.
    const Case cases[] = {
        {&ini, "System", "Logging", "1", 1},        {&ini, "SYSTEM", "name", "Plan", 0},
        {&ini, "System", "Text", "abc", 0},         {&ini, "System", "Gross", "2147483648", 2147483648LL},
        {&ini, "System", "Fehlt", "", 0},           {&ini, "Fehlt", "Logging", "", 0},
        {&missingFile, "System", "Logging", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ini->GetString(c.section, c.key), c.text) << c.section << "/" << c.key;
        EXPECT_EQ(c.ini->GetInt(c.section, c.key), c.number) << c.section << "/" << c.key;
    }
    // The cut is at 1023 characters, one less than the 1024-character buffer.
    EXPECT_EQ(ini.GetString("System", "Lang"), QString(1023, u'x'));
    // Upper-casing covers letters outside ASCII too.
    EXPECT_EQ(ini.GetStringUpper("System", "Klein"), "GROß");
    EXPECT_EQ(ini.GetStringUpper("System", "Name"), "PLAN");
}

TEST_F(IniFile, WritesNumbersAndTexts) {
    const QString path = dir.filePath("Kardune.INI");
    IniFileSpec ini(path);
    ini.WriteInt("PROJEKTE", "NEU_NUMMER", 42)
        .WriteInt("PROJEKTE", "Minus", -7)
        .WriteString("A", "b", "Fläche");
    // Lines end in CRLF, and a blank line comes before each new section. The umlaut is stored as a
    // single byte, not as UTF-8.
    EXPECT_EQ(readBytes(path), "[PROJEKTE]\r\nNEU_NUMMER=42\r\nMinus=-7\r\n\r\n[A]\r\nb=Fl\xE4"
                               "che\r\n");
    // Lookups ignore the case of both the section and the key.
    EXPECT_EQ(ini.GetInt("projekte", "neu_nummer"), 42);
    // Another object on the same file sees the write at once.
    EXPECT_EQ(IniFileSpec(path).GetString("a", "B"), "Fläche");
}

TEST_F(IniFile, ListsASectionInFileOrder) {
    const QString path = dir.filePath("Kardune.INI");
    QByteArray many = "[Viele]\r\n";
    // 200 keys make the list of key names overflow the 1024-character buffer.
    for (int i = 0; i < 200; ++i)
        many += "Schluessel" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    writeBytes(path, "[S]\r\nA=1\r\nB= x \r\n" + many);
    const IniFileSpec ini(path);
    // Values come back as GetString reads them, so " x " is listed as "x".
    EXPECT_EQ(ini.GetSection("s"), IniSection({{"A", "1"}, {"B", "x"}}));
    EXPECT_TRUE(ini.GetSection("Fehlt").isEmpty());
    // Only the names that fit into 1024 characters are listed, each whole:
    // 10 names of 11 characters and 69 of 12, each with its NUL, and the
    // closing NUL take 1018; the next name would not fit.
    const IniSection viele = ini.GetSection("Viele");
    ASSERT_EQ(viele.size(), 79);
    EXPECT_EQ(viele.back(), qMakePair(QString("Schluessel78"), QString("78")));
}

TEST_F(IniFile, DeletesEntriesAndSectionsAndLeavesTheFileAloneWhenMissing) {
    const QString path = dir.filePath("Kardune.INI");
    const QByteArray original = "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
    writeBytes(path, original);
    IniFileSpec ini(path);
    // Deleting a key or section that is missing leaves the file byte for byte as it was.
    ini.DeleteEntry("A", "fehlt").DeleteSection("Fehlt");
    EXPECT_EQ(readBytes(path), original);
    ini.DeleteEntry("a", "X");
    EXPECT_EQ(readBytes(path), "[A]\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    // Removing the last section keeps the blank line that separated it from the section before.
    ini.DeleteSection("b");
    EXPECT_EQ(readBytes(path), "[A]\r\ny=2\r\n\r\n");
}

TEST_F(IniFile, CreateEmptiesTheFile) {
    const QString path = dir.filePath("Kardune.INI");
    writeBytes(path, "[A]\r\nx=1\r\n");
    // Create truncates an existing file to zero bytes.
    IniFileSpec(path).Create();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // Create also makes a file that did not exist yet.
    IniFileSpec(dir.filePath("Neu.ini")).Create();
    EXPECT_TRUE(QFile::exists(dir.filePath("Neu.ini")));
    // A file called WIN is never emptied.
    writeBytes(dir.filePath("win.ini"), "[A]\r\nx=1\r\n");
    IniFileSpec(dir.filePath("win.ini")).Create();
    // 10 is the byte count of what was written, so the file was left untouched.
    EXPECT_EQ(QFileInfo(dir.filePath("win.ini")).size(), 10);
}

TEST_F(IniFile, TravelsAsANamedValue) {
    // The Q_DECLARE_METATYPE in the header lets the object go into a QVariant and come back out
    // with its path intact.
    const QVariant value = QVariant::fromValue(IniFileSpec(dir.filePath("Kardune.INI")));
    EXPECT_EQ(value.value<IniFileSpec>().FullPath(), dir.filePath("Kardune.INI"));
}

class WinIni : public ::testing::Test {
protected:
    // XDG_CONFIG_HOME is redirected so that WIN.INI lands in the temporary folder. The old value
    // is kept so TearDown can restore it.
    void SetUp() override {
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

TEST_F(WinIni, LivesInTheUsersConfigurationFolder) {
    // WIN.INI lies in a program subfolder of the configuration folder. Its full name is taken in
    // upper case.
    const QString path = dir.filePath("tessarin/WIN.INI");
    WinIniFileSpec win;
    EXPECT_EQ(win.FullPath(), path);
    EXPECT_EQ(win.GetString("Windows", "Device"), "");
    // The subfolder did not exist beforehand. The first write creates it along with the file.
    win.WriteString("Windows", "Device", "PDF").WriteInt("Windows", "Nummer", 3);
    EXPECT_EQ(readBytes(path), "[Windows]\r\nDevice=PDF\r\nNummer=3\r\n");
    EXPECT_EQ(win.GetString("WINDOWS", "device"), "PDF");
    EXPECT_EQ(win.GetInt("Windows", "Nummer"), 3);
    EXPECT_EQ(win.GetSection("Windows"), IniSection({{"Device", "PDF"}, {"Nummer", "3"}}));
    EXPECT_EQ(win.GetStringUpper("Windows", "Device"), "PDF");
    win.DeleteEntry("Windows", "Nummer");
    EXPECT_EQ(readBytes(path), "[Windows]\r\nDevice=PDF\r\n");
    win.Create(); // never empties WIN.INI
    EXPECT_EQ(readBytes(path), "[Windows]\r\nDevice=PDF\r\n");
    win.DeleteSection("windows");
    // Deleting the only section leaves no bytes behind.
    EXPECT_EQ(readBytes(path), "");
}

} // namespace

} // namespace tessarin::utility
