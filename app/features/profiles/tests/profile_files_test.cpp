// The files of a profile table moved together, and the check an import
// file must pass.
#include "profiles/catalogue_file_check.h"
#include "profiles/table_file_set.h"
#include "profiles_fixture.h"
#include "support/child_process.h"

#include <poll.h>
#include <unistd.h>

using tessarin::harrowin::dbGeneralDBServer;
using namespace tessarin::profiles;
using namespace tessarin::profiles::testing;

namespace {

class ProfileFilesTest : public ProfilesTest {
protected:
    QByteArray bytesOf(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A catalogue with a memo field, so that it has an FPT file, and its index.
    void makeCatalogueWithMemo(const QString& base) const {
        makeTable(base + ".DBF", {{"CODE_NR", "C", 5, 0}, {"TYPUS", "C", 80, 0}, {"INFO", "M", 10, 0}},
                  {{"01000", "Wohnbaufläche", "Eine lange Erläuterung"}});
        dbGeneralDBServer table(path(base + ".DBF"), false, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(
            table.CreateOrder(QStringLiteral("CODE_NR"), path(base + ".CDX"), QStringLiteral("CODE_NR")));
    }
};

} // namespace

TEST_F(ProfileFilesTest, CopiesCarryMemoAndIndexFiles) {
    makeCatalogueWithMemo(QStringLiteral("VKRX0002"));
    const TableFileSet source = TableFileSet::inProgramFolder(QStringLiteral("VKRX0002"));
    ASSERT_EQ(source.existingCompanions(TableFileSet::Companions::MemoAndIndex).size(), 2);

    ASSERT_TRUE(source.copyTo(TableFileSet::inProgramFolder(QStringLiteral("VKRX0005")),
                              TableFileSet::Companions::MemoAndIndex));
    for (const char* extension : {".DBF", ".FPT", ".CDX"}) {
        EXPECT_EQ(bytesOf(QStringLiteral("VKRX0005") + extension),
                  bytesOf(QStringLiteral("VKRX0002") + extension))
            << extension;
    }

    // An export file keeps its memo beside it, under its own base name; an
    // import takes the memo only (the index is built again when it opens).
    ASSERT_TRUE(source.copyTo(TableFileSet(path("Plan.OED")), TableFileSet::Companions::Memo));
    EXPECT_TRUE(exists("Plan.FPT"));
    EXPECT_FALSE(exists("Plan.CDX"));
    EXPECT_EQ(TableFileSet(path("Plan.OED")).size(TableFileSet::Companions::Memo),
              QFileInfo(path("VKRX0002.DBF")).size() + QFileInfo(path("VKRX0002.FPT")).size());
}

TEST_F(ProfileFilesTest, AFailedCopyLeavesNothingHalfMade) {
    makeCatalogueWithMemo(QStringLiteral("VKRX0002"));
    // The memo file cannot be written: a folder is in its place.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VKRX0006.FPT")));
    EXPECT_FALSE(TableFileSet::inProgramFolder(QStringLiteral("VKRX0002"))
                     .copyTo(TableFileSet::inProgramFolder(QStringLiteral("VKRX0006")),
                             TableFileSet::Companions::MemoAndIndex));
    EXPECT_FALSE(exists("VKRX0006.DBF"));
    EXPECT_FALSE(exists("VKRX0006.CDX"));
}

TEST_F(ProfileFilesTest, ATableInUseIsNotErased) {
    makeCatalogueWithMemo(QStringLiteral("VKRX0002"));
    const TableFileSet files = TableFileSet::inProgramFolder(QStringLiteral("VKRX0002"));
    {
        dbGeneralDBServer open(path("VKRX0002.DBF"), true, true, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(open.Used());
        EXPECT_EQ(files.erase(), TableFileSet::EraseResult::InUse);
        for (const char* name : {"VKRX0002.DBF", "VKRX0002.FPT", "VKRX0002.CDX"}) {
            EXPECT_TRUE(exists(name)) << name;
        }
    }
    EXPECT_EQ(files.erase(), TableFileSet::EraseResult::Erased);
    EXPECT_TRUE(QDir(dir.path()).entryList({"VKRX0002.*"}).isEmpty());
}

// Only a readable table whose fields are all catalogue fields of the
// dictionary's types may become a profile.
TEST_F(ProfileFilesTest, ImportFilesMustBeCatalogueTables) {
    makeFullCatalogue(QStringLiteral("full.OED"), {{"01000", "Wohnbaufläche"}});
    makeTable(QStringLiteral("fewer.OED"), {{"CODE_NR", "C", 5, 0}, {"TYPUS", "C", 80, 0}}, {{"01000", "W"}});
    makeTable(QStringLiteral("foreign.OED"), {{"CODE_NR", "C", 5, 0}, {"KUNDE", "C", 30, 0}},
              {{"01000", "X"}});
    makeTable(QStringLiteral("type.OED"), {{"CODE_NR", "N", 5, 0}}, {{1000}});
    makeFullCatalogue(QStringLiteral("cut.OED"), {{"01000", "W"}, {"01010", "K"}, {"01020", "L"}});
    {
        QFile cut(path("cut.OED"));
        ASSERT_TRUE(cut.resize(cut.size() - 200));
    }
    {
        QFile text(path("text.OED"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Dies ist keine Tabelle, nur ein Brief an die Verwaltung.\r\n");
    }
    const struct {
        const char* file;
        bool accepted;
        const char* reasonPart;
    } cases[] = {
        {"full.OED", true, ""},
        {"fewer.OED", true, ""},
        {"foreign.OED", false, "Das Feld KUNDE gehört nicht zu einer Objektdatenbank."},
        {"type.OED", false, "Das Feld CODE_NR hat den Typ N statt C."},
        {"cut.OED", false, "keine lesbare dBASE-Tabelle"},
        {"text.OED", false, "keine lesbare dBASE-Tabelle"},
        {"missing.OED", false, "keine lesbare dBASE-Tabelle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CatalogueFileVerdict verdict = checkCatalogueFile(path(c.file));
        EXPECT_EQ(verdict.accepted, c.accepted) << verdict.reason.toStdString();
        EXPECT_TRUE(verdict.reason.contains(QString::fromUtf8(c.reasonPart))) << verdict.reason.toStdString();
    }
}

// A catalogue that another workstation appends to while the import checks
// it: each check reads the table as it stands at one moment, and every one
// accepts it.
TEST_F(ProfileFilesTest, ACatalogueAnotherProcessAppendsToIsAcceptedByEveryCheck) {
    makeFullCatalogue(QStringLiteral("busy.OED"), {{"01000", "Wohnbaufläche"}});
    int stop[2], writing[2];
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::pipe(writing), 0);
    const pid_t appender = ::fork();
    if (appender == 0) {
        ::close(stop[1]);
        dbGeneralDBServer table(path("busy.OED"), true, false, QStringLiteral("DBFCDX"));
        bool written = table.Used();
        pollfd told{stop[0], POLLIN, 0};
        // Until told to stop, and a bounded number all the same.
        for (int n = 0; written && n < 20000 && ::poll(&told, 1, 0) == 0; ++n) {
            written = table.AppendRecord({{QStringLiteral("CODE_NR"), QString::number(10000 + n % 90000)},
                                          {QStringLiteral("TYPUS"), QStringLiteral("Neu")}});
            if (n == 0 && written)
                written = ::write(writing[1], "w", 1) == 1;
        }
        table.Close();
        std::_Exit(written ? 0 : 1);
    }
    ::close(stop[0]);
    ::close(writing[1]);
    char c = 0;
    const bool appending = ::read(writing[0], &c, 1) == 1;
    EXPECT_TRUE(appending);
    for (int i = 0; appending && i < 40; ++i) {
        const CatalogueFileVerdict verdict = checkCatalogueFile(path("busy.OED"));
        EXPECT_TRUE(verdict.accepted) << verdict.reason.toStdString();
    }
    ::close(stop[1]);
    ::close(writing[0]);
    EXPECT_EQ(tessarin::testing::exitStatusOf(appender), 0) << "an append failed";
}
