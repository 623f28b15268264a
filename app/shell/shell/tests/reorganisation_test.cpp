// The reorganisation: which "REORG.TXT" entries delete what, the menu
// command, and the check of the id-counter table.
#include "harrowin/my_server.h"
#include "shell/auto_inc_check.h"
#include "shell/installation.h"
#include "shell/my_shell_window.h"
#include "shell/reorganisation.h"
#include "shell_test_support.h"
#include "support/child_process.h"
#include "support/other_workstation.h"

#include "tables/chk_projekt_db.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::shell {
namespace {

using testing::PublishedFolderTest;

// Adds a SYS folder in the temporary folder, so the entries that name SYS have files to act on.
class ReorganisationTest : public PublishedFolderTest {
protected:
    void SetUp() override {
        PublishedFolderTest::SetUp();
        QDir(temp_.path()).mkpath(QStringLiteral("SYS"));
    }
    // The default content "x" makes each file non-empty; the file is closed as out leaves scope.
    void write(const QString& file, const QByteArray& content = "x") {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    bool exists(const QString& file) const { return QFileInfo::exists(file); }
    // The reorganisation from the main window's menu, answered Yes.
    void reorganise() {
        // WA_DeleteOnClose is turned off so that a close during the reorganisation keeps the
        // window for the delete below; the QPointer turns null if the window goes elsewhere, and
        // deleting null does nothing.
        QPointer<MYSHELLWINDOW> window = new MYSHELLWINDOW;
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Answers are taken in the order the boxes appear: Yes to the question, then Ok twice.
        messages_->queueAnswer(QMessageBox::Yes);
        messages_->queueAnswer(QMessageBox::Ok); // the end of the reorganisation
        messages_->queueAnswer(QMessageBox::Ok); // whatever the exit may ask
        window->EXTRASREORGANISATION();
        delete window;
    }
    // A table with a compound index, so that its index file is open while
    // the server is.
    void createIndexedTable(const QString& name) {
        const FieldList fields{{QStringLiteral("NAME"), QStringLiteral("C"), 10, 0}};
        ASSERT_TRUE(dbGeneralDBServer::CreateTable(vuv() + name, fields, QStringLiteral("DBFCDX")));
        MyServer table(vuv() + name, false, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(table.CreateOrder(QStringLiteral("NAME"), vuv() + name, QStringLiteral("UPPER(NAME)")));
    }
};

// Leading and trailing blanks are dropped, the folder name matches in any case and with "/" or
// "\", the mask is kept as written, and only masks of index files are taken; "..", absolute paths,
// subfolders, other folders and masks that could reach tables, memos or settings are refused with
// a reason.
TEST_F(ReorganisationTest, EntriesReachOnlyFilesOfTheProgramFolderAndItsSiblings) {
    const struct {
        const char* entry;
        // An empty folder means the entry yields no mask.
        const char* folder; // "" when skipped
        const char* mask;
        // Whether the refusal carries a skip reason: comments and blank lines are passed over
        // silently, refused entries are not.
        bool logged;
    } cases[] = {
        {"VUV\\*.NTX", "VUV", "*.NTX", false},
        {"  vuv\\*.cdx  ", "VUV", "*.cdx", false},
        {"   SYS\\*.NTX", "SYS", "*.NTX", false},
        {"sys/*.ntx", "SYS", "*.ntx", false},
        {"; VUV\\*.NTX", "", "", false},
        {"   ;VUV\\*.NTX", "", "", false},
        {"", "", "", false},
        {"    ", "", "", false},
        {"*.NTX", "", "", true},
        {"..\\x", "", "", true},
        {"VUV\\..", "", "", true},
        {"VUV\\..\\x", "", "", true},
        {"/etc/x", "", "", true},
        {"\\etc\\x", "", "", true},
        {"VUV\\*.*", "", "", true},
        {"SYS\\*", "", "", true},
        {"VUV\\SUB\\*.NTX", "", "", true},
        {"OTHER\\*.NTX", "", "", true},
        {"VUV\\A.idx", "VUV", "A.idx", false},
        {"VUV\\*.DBF", "", "", true},
        {"VUV\\*.DB?", "", "", true},
        {"VUV\\VKRX.*", "", "", true},
        {"VUV\\*.NT?", "", "", true},
        {"VUV\\*.NTX*", "", "", true},
        {"VUV\\Kardune.INI", "", "", true},
        {"SYS\\*.FPT", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The program folder is passed so that the entry's folder can be resolved beside it.
        const ReorgEntry parsed = parseReorgEntry(QString::fromUtf8(c.entry), vuv());
        // A skipped entry must have no mask, and a reason only when the case marks it logged.
        if (*c.folder == '\0') {
            EXPECT_FALSE(parsed.mask.has_value());
            EXPECT_EQ(!parsed.skipReason.isEmpty(), c.logged);
            continue;
        }
        ASSERT_TRUE(parsed.mask.has_value());
        // The folder comes back as the full sibling path, so "vuv" and "sys" resolve to VUV and
        // SYS.
        EXPECT_EQ(parsed.mask->folder, sibling(QString::fromUtf8(c.folder)));
        EXPECT_EQ(parsed.mask->mask, QString::fromUtf8(c.mask));
    }
}

// "A\r\nB|C\nD\r\n" splits into A, B, C, D and an empty last entry after the final CRLF; empty
// text still yields one empty entry, not an empty list.
TEST(ReorgText, CrLfLfAndBarSeparateEntries) {
    EXPECT_EQ(splitReorgText(QStringLiteral("A\r\nB|C\nD\r\n")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           QString()}));
    EXPECT_EQ(splitReorgText(QString()), QStringList{QString()});
}

// The second line is split at "|" before comments are seen, so only "  ; SYS\*.CDX" is a comment:
// SYS\*.NTX deletes S.NTX while S.CDX stays, "..\P.NTX", "*.NTX" and "VUV\*.*" are refused, and
// VUV\*.NTX also deletes b.ntx.
TEST_F(ReorganisationTest, ChkReorgDeletesWhatTheFileNamesThenTheFile) {
    for (const QString& name : {QStringLiteral("A.NTX"), QStringLiteral("b.ntx"), QStringLiteral("C.CDX"),
                                QStringLiteral("KEEP.DBF")}) {
        write(vuv() + name);
    }
    // A folder whose name fits *.NTX stays; only files are deleted.
    QDir(programFolder()).mkpath(QStringLiteral("FOLDER.NTX"));
    write(sibling(QStringLiteral("SYS")) + QStringLiteral("S.NTX"));
    write(path(QStringLiteral("P.NTX")));
    write(vuv() + QStringLiteral("REORG.TXT"),
          "VUV\\*.NTX\r\n  ; SYS\\*.CDX|SYS\\*.NTX|..\\P.NTX|*.NTX|VUV\\*.*\r\nVUV\\*.CDX\r\n");
    write(sibling(QStringLiteral("SYS")) + QStringLiteral("S.CDX"));

    // CHKREORG reads REORG.TXT, deletes what it names, then deletes REORG.TXT itself.
    CHKREORG();

    for (const QString& gone :
         {vuv() + QStringLiteral("A.NTX"), vuv() + QStringLiteral("b.ntx"), vuv() + QStringLiteral("C.CDX"),
          sibling(QStringLiteral("SYS")) + "S.NTX", vuv() + QStringLiteral("REORG.TXT")}) {
        EXPECT_FALSE(exists(gone)) << gone.toStdString();
    }
    for (const QString& kept : {vuv() + QStringLiteral("KEEP.DBF"), vuv() + QStringLiteral("FOLDER.NTX"),
                                sibling(QStringLiteral("SYS")) + "S.CDX", path(QStringLiteral("P.NTX"))}) {
        EXPECT_TRUE(exists(kept)) << kept.toStdString();
    }
}

// Names such as "A.NTX.DBF" and "DBF.NTX.BAK" fit no accepted mask and stay; only VKRX.NTX and
// VKRX.idx go, the latter through VUV\*.IDX matching in any case.
TEST_F(ReorganisationTest, ChkReorgDeletesOnlyIndexFilesWhateverTheFileNames) {
    const QStringList tables = {
        QStringLiteral("VKRX.DBF"),      QStringLiteral("DATABASE.DBF"), QStringLiteral("INDEX.DBF"),
        QStringLiteral("STRUCTURE.DBF"), QStringLiteral("DODIRID.DBF"),  QStringLiteral("DODIRID.FPT"),
        QStringLiteral("Kardune.INI"),   QStringLiteral("A.NTX.DBF"),    QStringLiteral("DBF.NTX.BAK")};
    for (const QString& name : tables) {
        write(vuv() + name);
    }
    write(vuv() + QStringLiteral("VKRX.NTX"));
    write(vuv() + QStringLiteral("VKRX.idx"));
    write(vuv() + QStringLiteral("REORG.TXT"), "VUV\\*.DBF\r\nVUV\\*\r\nVUV\\*.DB?\r\nVUV\\VKRX.*|VUV\\*.FPT|"
                                               "VUV\\*.INI|VUV\\*.NTX*\r\nVUV\\*.NTX\r\nVUV\\*.IDX\r\n");

    CHKREORG();

    for (const QString& name : tables) {
        EXPECT_TRUE(exists(vuv() + name)) << name.toStdString();
    }
    EXPECT_FALSE(exists(vuv() + QStringLiteral("VKRX.NTX")));
    EXPECT_FALSE(exists(vuv() + QStringLiteral("VKRX.idx")));
    EXPECT_FALSE(exists(vuv() + QStringLiteral("REORG.TXT")));
}

// OPEN.CDX is held open by the server while CHKREORG runs; it stays, yet the request file, spelt
// "reorg.txt" here, is still found and deleted.
TEST_F(ReorganisationTest, ChkReorgLeavesAnOpenIndexAndStillDeletesTheFile) {
    createIndexedTable(QStringLiteral("OPEN"));
    MyServer open(vuv() + QStringLiteral("OPEN"), true, false, QStringLiteral("DBFCDX"));
    ASSERT_TRUE(open.Used());
    write(vuv() + QStringLiteral("reorg.txt"), "VUV\\*.CDX\r\n");
    CHKREORG();
    EXPECT_TRUE(exists(vuv() + QStringLiteral("OPEN.CDX")));
    EXPECT_FALSE(exists(vuv() + QStringLiteral("reorg.txt")));
}

// Without a request file CHKREORG deletes nothing, even an index file.
TEST_F(ReorganisationTest, WithoutReorgTxtNothingIsDeleted) {
    write(vuv() + QStringLiteral("A.NTX"));
    CHKREORG();
    EXPECT_TRUE(exists(vuv() + QStringLiteral("A.NTX")));
}

// The index files that another workstation holds open stay and are named;
// those the program holds open itself stay for the next start unnamed.
TEST_F(ReorganisationTest, TheCommandDeletesTheIndexesWritesTheRequestAndEnds) {
    // No answer is queued for the first command: the one box shown has No as its default, nothing
    // is deleted, no request is written and the window stays.
    write(vuv() + QStringLiteral("A.NTX"));
    createIndexedTable(QStringLiteral("HELD"));
    createIndexedTable(QStringLiteral("OWN"));
    QPointer<MYSHELLWINDOW> window = new MYSHELLWINDOW;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();

    // No keeps everything.
    window->EXTRASREORGANISATION();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().front().defaultButton, QMessageBox::No);
    EXPECT_TRUE(exists(vuv() + QStringLiteral("A.NTX")));
    EXPECT_FALSE(exists(vuv() + QStringLiteral("REORG.TXT")));
    EXPECT_TRUE(window->isVisible());

    messages_->clear();
    // HELD.DBF is held through TableOpenElsewhere, OWN.DBF through a MyServer of this process;
    // both index files must survive the command.
    auto elsewhere = std::make_unique<tessarin::testing::TableOpenElsewhere>(
        (vuv() + QStringLiteral("HELD.DBF")).toStdString(), "DBFCDX");
    ASSERT_TRUE(elsewhere->isOpen());
    auto own =
        std::make_unique<MyServer>(vuv() + QStringLiteral("OWN"), true, false, QStringLiteral("DBFCDX"));
    ASSERT_TRUE(own->Used());
    messages_->queueAnswer(QMessageBox::Yes);
    messages_->queueAnswer(QMessageBox::Ok); // the end of the reorganisation
    messages_->queueAnswer(QMessageBox::Ok); // whatever the exit may ask
    window->EXTRASREORGANISATION();

    // A.NTX, held by no one, is deleted at once.
    EXPECT_FALSE(exists(vuv() + QStringLiteral("A.NTX")));
    EXPECT_TRUE(exists(vuv() + QStringLiteral("HELD.CDX")));
    EXPECT_TRUE(exists(vuv() + QStringLiteral("OWN.CDX")));
    // The project table's indexes were built again at once.
    EXPECT_TRUE(exists(vuv() + QStringLiteral("PROJEKTE.NTX")));
    // The request for the next start names both index masks, each line ended by CRLF.
    QFile request(vuv() + QStringLiteral("REORG.TXT"));
    ASSERT_TRUE(request.open(QIODevice::ReadOnly));
    EXPECT_EQ(request.readAll(), QByteArray("VUV\\*.NTX\r\nVUV\\*.CDX\r\n"));
    ASSERT_GE(messages_->boxes().size(), 2);
    // The second box ends the reorganisation; its list of files in use names HELD.CDX only,
    // OWN.CDX is not listed.
    const QString end = messages_->boxes().at(1).text;
    EXPECT_TRUE(end.startsWith(QStringLiteral("Reorganisation abgeschlossen, das Programm wird beendet!")));
    EXPECT_TRUE(
        end.endsWith(QStringLiteral("in Gebrauch und wurden nicht gelöscht:\r\nHELD.CDX\r\nSie werden "
                                    "beim nächsten Start gelöscht.")))
        << end.toStdString();
    // After the command the window answers that it may end without asking.
    EXPECT_TRUE(window->EndeOhneFrage());
    // Both holders close before the window is deleted, so nothing keeps the index files open past
    // the test.
    own.reset();
    elsewhere.reset();
    delete window;
}

// The master catalogue has no table class that builds its index file again
// as it opens the table. A reorganisation while another workstation holds
// the master leaves that file to the next start, which deletes it as asked
// and builds it again, whole; so does a start that finds it missing without
// a request, as an earlier version left it.
TEST_F(ReorganisationTest, TheNextStartBuildsTheMasterCataloguesIndexAgain) {
    // ensureInstallation sets up the program folder with a bin folder beside it, which yields the
    // master catalogue VKRX.
    QDir(temp_.path()).mkpath(QStringLiteral("bin"));
    ASSERT_TRUE(ensureInstallation(vuv(), path(QStringLiteral("bin"))).ok);
    const QString master = vuv() + QStringLiteral("VKRX");
    // While this server holds VKRX, the reorganisation must leave VKRX.CDX in place.
    auto elsewhere = std::make_unique<MyServer>(master, true, true, QStringLiteral("DBFCDX"));
    ASSERT_TRUE(elsewhere->Used());
    reorganise();
    ASSERT_TRUE(exists(master + QStringLiteral(".CDX")));
    elsewhere.reset();

    // A whole index has both tags: the CODE_NR order finds the row with code "01103" and its
    // TYPUS, and the ALT_CODE order can be set.
    const auto expectWholeIndex = [&] {
        ASSERT_TRUE(exists(master + QStringLiteral(".CDX")));
        MyServer catalogue(master, true, true, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(catalogue.SetOrder(QStringLiteral("CODE_NR")));
        ASSERT_TRUE(catalogue.Seek(QStringLiteral("01103")));
        EXPECT_EQ(catalogue.FieldGet("TYPUS").toString().trimmed(),
                  QStringLiteral("Allgemeine Wohngebiete (WA)"));
        EXPECT_TRUE(catalogue.SetOrder(QStringLiteral("ALT_CODE")));
    };
    // The first pass deletes the file as REORG.TXT asks; the removal at the end of it sets up the
    // second pass, a start without a request that finds the file missing.
    for (const char* start : {"after the reorganisation", "with the index file missing"}) {
        SCOPED_TRACE(start);
        CHKREORG();
        expectWholeIndex();
        QFile::remove(master + QStringLiteral(".CDX"));
    }
}

// On an office's shared folder the group writes the tables and their index
// files. The index files that the reorganisation deletes and the tables
// build again belong to the group as before: owner, group, mode and ACL as
// their table's, once at the command and once at the next start.
TEST_F(ReorganisationTest, TheIndexFilesBuiltAgainKeepTheirOwnerGroupModeAndAcl) {
    // chown to other owners needs root, so without it the test is skipped.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give the files to other users";
    }
    // CHKPROJEKTDB builds PROJEKTE.DBF with PROJEKTE.NTX and PROJ_NR.NTX, the files the map below
    // gives rights to.
    ASSERT_TRUE(tables::CHKPROJEKTDB());
    createIndexedTable(QStringLiteral("DODIRID"));
    // user::rw- group::rw- mask::rw- other::--- and the group 8765 rw-.
    const QByteArray acl = QByteArray::fromHex("02000000"
                                               "01000600ffffffff"
                                               "04000600ffffffff"
                                               "08000600cd220000"
                                               "10000600ffffffff"
                                               "20000000ffffffff");
    // The defaulted == compares owner, group, mode and the raw ACL bytes in one step.
    struct Rights {
        uid_t owner;
        gid_t group;
        mode_t mode;
        QByteArray acl;
        bool operator==(const Rights&) const = default;
    };
    // The mode keeps the low twelve bits, permissions with setuid, setgid and sticky; a failed
    // getxattr gives an empty ACL, so a file without one compares as empty.
    const auto rightsOf = [&](const QString& name) {
        const QByteArray file = QFile::encodeName(vuv() + name);
        struct stat st {};
        ::stat(file.constData(), &st);
        QByteArray list(256, '\0');
        const ssize_t size =
            ::getxattr(file.constData(), "system.posix_acl_access", list.data(), list.size());
        list.resize(size < 0 ? 0 : int(size));
        return Rights{st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), list};
    };
    // PROJEKTE and its two index files go to uid 0, DODIRID and its index file to uid 1000, all to
    // group 8765.
    const std::map<QString, std::pair<uid_t, QStringList>> tables{
        {QStringLiteral("PROJEKTE.DBF"),
         {0, {QStringLiteral("PROJEKTE.NTX"), QStringLiteral("PROJ_NR.NTX")}}},
        {QStringLiteral("DODIRID.DBF"), {1000, {QStringLiteral("DODIRID.CDX")}}},
    };
    std::map<QString, Rights> before;
    for (const auto& [table, owned] : tables) {
        // Each table and index file gets its owner, group and ACL, and its rights are recorded
        // before anything is deleted.
        for (const QString& name : QStringList{table} + owned.second) {
            const QByteArray file = QFile::encodeName(vuv() + name);
            ASSERT_EQ(::chown(file.constData(), owned.first, 8765), 0);
            if (::setxattr(file.constData(), "system.posix_acl_access", acl.constData(), acl.size(), 0) !=
                0) {
                // A file system without POSIX ACLs answers ENOTSUP, which skips the test instead
                // of failing it.
                if (errno == ENOTSUP)
                    GTEST_SKIP() << "the temporary folder's file system keeps no POSIX ACL";
                FAIL() << "the ACL of " << file.constData() << " cannot be set: " << std::strerror(errno);
            }
            before[name] = rightsOf(name);
        }
    }
    const auto expectRightsAsBefore = [&](const QStringList& names) {
        for (const QString& name : names) {
            EXPECT_TRUE(exists(vuv() + name)) << name.toStdString();
            EXPECT_TRUE(rightsOf(name) == before[name]) << name.toStdString();
        }
    };

    // The command builds PROJEKTE's index files again at once, so their rights are checked right
    // after it.
    reorganise();
    expectRightsAsBefore({QStringLiteral("PROJEKTE.NTX"), QStringLiteral("PROJ_NR.NTX")});

    // The next start: what "REORG.TXT" names goes, and the tables build
    // their index files as they open.
    CHKREORG();
    EXPECT_FALSE(exists(vuv() + QStringLiteral("PROJEKTE.NTX")));
    ASSERT_TRUE(tables::CHKPROJEKTDB());
    {
        MyServer catalogue(vuv() + QStringLiteral("DODIRID"), false, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(catalogue.CreateOrder(QStringLiteral("NAME"), vuv() + QStringLiteral("DODIRID"),
                                          QStringLiteral("UPPER(NAME)")));
    }
    expectRightsAsBefore(
        {QStringLiteral("PROJEKTE.NTX"), QStringLiteral("PROJ_NR.NTX"), QStringLiteral("DODIRID.CDX")});
    // The tables themselves must not have changed either.
    expectRightsAsBefore({QStringLiteral("PROJEKTE.DBF"), QStringLiteral("DODIRID.DBF")});
}

// A request cut short by the file-size limit (the disk full alike) answers
// failure and leaves the request that was there, or none, as it was.
TEST_F(ReorganisationTest, ARequestCutShortAnswersFailureAndKeepsTheOldOne) {
    // A null QByteArray stands for no request at all, told apart from an empty file by isNull().
    const QString request = vuv() + QStringLiteral("REORG.TXT");
    for (const QByteArray& old : {QByteArray("VUV\\A.NTX\r\n"), QByteArray()}) {
        SCOPED_TRACE(old.isNull() ? "no request yet" : "an earlier request");
        QFile::remove(request);
        if (!old.isNull())
            write(request, old);
        // A request naming VUV\*.NTX and VUV\*.CDX with CRLF takes 22 bytes, more than the 16-byte
        // limit allows, so the write is cut short; 0 is expected from the run.
        EXPECT_EQ(
            ::tessarin::testing::exitStatusUnderFileSizeLimit(16, [&] { return writeReorgRequest(vuv()); }),
            0);
        QFile file(request);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), old);
        // No other file matching *REORG*, hidden ones included, may be left behind; only REORG.TXT
        // when there was one before.
        EXPECT_EQ(QDir(vuv()).entryList({QStringLiteral("*REORG*")}, QDir::Files | QDir::Hidden),
                  old.isNull() ? QStringList() : QStringList({QStringLiteral("REORG.TXT")}));
    }
}

// CHKSYSTEM must create AUTOINC.DBF with COUNTER N 10 and SEARCHKEY C 10 and build AUTOINC.CDX.
TEST_F(ReorganisationTest, ChkSystemCreatesTheCounterTableAndBuildsItsIndex) {
    EXPECT_TRUE(CHKSYSTEM());
    EXPECT_TRUE(exists(vuv() + QStringLiteral("AUTOINC.DBF")));
    EXPECT_TRUE(exists(vuv() + QStringLiteral("AUTOINC.CDX")));
    MyServer table(vuv() + QStringLiteral("AUTOINC"), true, true, QStringLiteral("DBFCDX"));
    const FieldList expected{{QStringLiteral("COUNTER"), QStringLiteral("N"), 10, 0},
                             {QStringLiteral("SEARCHKEY"), QStringLiteral("C"), 10, 0}};
    EXPECT_EQ(table.DBStruct(), expected);
    // The table is closed here so that only the server opened next holds it.
    table.Close();
    // A table that is held elsewhere cannot be indexed alone.
    MyServer held(vuv() + QStringLiteral("AUTOINC"), true, false, QStringLiteral("DBFCDX"));
    // With AUTOINC held by that server, CHKSYSTEM cannot build the index and answers false.
    EXPECT_FALSE(CHKSYSTEM());
}

} // namespace
} // namespace tessarin::shell
