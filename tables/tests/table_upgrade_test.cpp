/*
 * Tests the upgrade that checks a table against the data dictionary and rebuilds it when needed.
 * CHKSTRUCFROMDIC creates a copy named TABLE_New from the dictionary and copies every record,
 * deleted ones included, filling new fields with dictionary defaults. It keeps the old DBF as .BAK
 * and the old memo as .BA1, puts the copy in place, and drops the stale index file.
 * RecordingUpgrade is installed as the dictionary object, so progress lands in a Log rather than a
 * dialog. Its afterCreate hook and the Log's atEnd hook let a case act between creating and
 * filling the copy, or when progress ends. Other cases cover tables open elsewhere, a full disk, a
 * concurrent append, owner and ACL keeping as root, and the helpers CREATEFROMDIC,
 * CHKINDEXFROMDIC, GETNEWFIELDS and RECCOUNT.
 */
#include "support/office_rights.h"
#include "tables_fixture.h"

#include <QFileInfo>
#include <QStatusBar>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::tables {

using namespace tessarin::tables;
using namespace tessarin::tables::testing;

namespace {

// Records what the upgrade reports, as the progress dialog would show it.
class RecordingProgress : public UpgradeProgress {
public:
    // The fixture owns the Log and each upgrade's progress object writes into it, so the record
    // outlives that object. A value of -1 means the count was never set.
    struct Log {
        long files = -1;
        long records = -1;
        QStringList fieldSteps;
        QList<long> recordSteps;
        bool shown = false;
        bool ended = false;
        std::function<void()> atEnd;
    };
    explicit RecordingProgress(Log& log) : log_(log) {}
    // In the tests this count equals the number of fields the dictionary adds: 4 for CAT, and 0
    // when only a field is dropped.
    void setANZAHLDATEIEN(long count) override { log_.files = count; }
    void setANZAHLSAETZE(long count) override { log_.records = count; }
    void setDATEI(const QString& name) override { name_ = name; }
    // Each step is written as "position name", using the name from the last setDATEI, so the
    // sequence shows which new field came at which position.
    void UPDATEBARDATEI(long position) override {
        log_.fieldSteps << QStringLiteral("%1 %2").arg(position).arg(name_);
    }
    void setSATZ(long) override {}
    // Record numbers are appended in call order, with repeats kept.
    void UPDATEBARSATZ(long recno) override { log_.recordSteps << recno; }
    void show() override { log_.shown = true; }
    // ended is set first, and only then atEnd runs, letting a test change files at that moment.
    void end() override {
        log_.ended = true;
        if (log_.atEnd) {
            log_.atEnd();
        }
    }

private:
    Log& log_;
    QString name_;
};

// Four fields are missing from kOldFields. NUM's default "12" is read back as 12, DAY's as 1
// January 2000, TEXT's as "ABC", and BLANK's default of blanks as 0.
const char* const kCatalogueDictionary = R"(
TABLE 3 CAT
FIELD CODE_NR C 5 0
FIELD NAME    C 20 0
FIELD NUM     N 5 0 "12"
FIELD DAY     D 8 0 "01.01.2000"
FIELD TEXT    C 5 0 "ABC"
FIELD BLANK   N 3 0 "   "
)";

// This layout has two of CAT's fields in a different order, so an upgrade is needed.
const FieldList kOldFields{{"NAME", "C", 20, 0}, {"CODE_NR", "C", 5, 0}};

// The dictionary members with the progress recorded instead of shown; what
// `afterCreate` does happens between making the temporary table and filling it.
class RecordingUpgrade : public TableUpgrade {
public:
    explicit RecordingUpgrade(RecordingProgress::Log& log) : log_(log) {}

    // afterCreate runs whether or not creation succeeded, and the base result is returned
    // unchanged.
    bool CREATEFROMDIC(MyServer& server, const QString& table, const QString& driver,
                       const QString& dictionaryName) override {
        const bool created = TableUpgrade::CREATEFROMDIC(server, table, driver, dictionaryName);
        if (afterCreate) {
            afterCreate();
        }
        return created;
    }

    std::function<void()> afterCreate;

protected:
    // Every upgrade gets a fresh recorder that writes into the shared log.
    std::unique_ptr<UpgradeProgress> makeProgress() override {
        return std::make_unique<RecordingProgress>(log_);
    }

private:
    RecordingProgress::Log& log_;
};

class TableUpgradeTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // Servers now route dictionary calls through upgrade_, and so through its progress
        // recorder and afterCreate hook.
        MyServer::SetDictionary(&upgrade_);
        // The status bar is registered as the global OSTATUSBAR, and the upgrade's last message is
        // read from it. TearDown clears the global with an empty QVariant.
        fennick::SetGlobalObject(QStringLiteral("OSTATUSBAR"), &statusBar_);
    }
    void TearDown() override {
        installDictionary();
        fennick::SetGlobal(QStringLiteral("OSTATUSBAR"), QVariant());
        TablesTest::TearDown();
    }

    bool upgrade(const QString& table, const QString& driver = QString(),
                 const QString& dictionary = QString(), bool* updated = nullptr) {
        // A default-constructed server, opened on no table, runs the check.
        MyServer server;
        return server.CHKSTRUCFROMDIC(table, driver, dictionary, updated);
    }

    FieldList structureOf(const QString& table, const QString& driver = QStringLiteral("DBFCDX")) {
        MyServer server(path(table), true, true, driver);
        return server.DBStruct();
    }

    QByteArray bytes(const QString& name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::filesystem::path nativePath(const QString& file) {
        // encodeName gives the name in the file system's encoding for the POSIX calls.
        return QFile::encodeName(file).toStdString();
    }

    // The table CAT and its memo file as the office's: owner, group, ACL
    // (others may do `others`) and an attribute of their own. Skips where
    // the file system keeps no ACL.
    void giveTheTableToTheOffice(int others) {
        // GTEST_SKIP and ASSERT here only return from this helper, so callers must check IsSkipped
        // and HasFatalFailure themselves.
        for (const QString& name : kTableFiles) {
            if (const int error = tessarin::testing::giveToTheOffice(nativePath(path(name)), others);
                error == ENOTSUP)
                GTEST_SKIP()
                    << "the temporary folder's file system keeps no extended attributes or POSIX ACL";
            else
                ASSERT_EQ(error, 0) << std::strerror(error);
        }
    }
    // CAT's memo file is included, so both files get the same owner and rights.
    const QStringList kTableFiles{QStringLiteral("CAT.DBF"), QStringLiteral("CAT.FPT")};

    RecordingProgress::Log progress_;
    // Members are built in declaration order, so progress_ exists before upgrade_ takes its
    // reference.
    RecordingUpgrade upgrade_{progress_};
    QStatusBar statusBar_;
};

} // namespace

TEST_F(TableUpgradeTest, AddsNumericDateAndTextFieldsWithDefaultsAndKeepsDeletedRecords) {
    for (const QString& driver : {QStringLiteral("DBFCDX"), QStringLiteral("DBFNTX")}) {
        SCOPED_TRACE(driver.toStdString());
        // The index file's extension follows the driver.
        const QString indexFile = driver == QLatin1String("DBFCDX") ? "CAT.CDX" : "CAT.NTX";
        writeDictionary(kCatalogueDictionary);
        makeTable("CAT.DBF", kOldFields, {{"Eins", "01000"}, {"Zwei", "01100"}, {"Drei", "01101"}}, driver,
                  {2});
        // An empty index file is made so the test can show that the upgrade removes it.
        QFile(path(indexFile)).open(QIODevice::WriteOnly);
        // The log is reset so each driver round counts only its own upgrade.
        progress_ = {};

        bool updated = false;
        EXPECT_TRUE(upgrade("CAT", driver, QString(), &updated));
        EXPECT_TRUE(updated);
        EXPECT_TRUE(dbGeneralDBServer::DeletedHidden());

        // The new layout follows the dictionary, sorted by name.
        EXPECT_EQ(fieldNames(structureOf("CAT", driver)),
                  (QStringList{"BLANK", "CODE_NR", "DAY", "NAME", "NUM", "TEXT"}));
        EXPECT_TRUE(exists("CAT.BAK"));
        EXPECT_TRUE(exists("CAT_New.DBF"));
        EXPECT_FALSE(exists(indexFile));
        EXPECT_EQ(fieldNames(MyServer(path("CAT.BAK"), true, true, driver).DBStruct()),
                  (QStringList{"NAME", "CODE_NR"}));

        // Deleted records are shown so that record 2 and its deleted mark can be checked; hiding
        // is switched back on afterwards.
        dbGeneralDBServer::SetDeletedHidden(false);
        MyServer table(path("CAT"), true, true, driver);
        ASSERT_EQ(table.RecCount(), 3);
        const QStringList names{"Eins", "Zwei", "Drei"};
        for (long recno = 1; recno <= 3; ++recno) {
            SCOPED_TRACE(recno);
            ASSERT_TRUE(table.GoTo(recno));
            EXPECT_EQ(table.Deleted(), recno == 2);
            EXPECT_EQ(table.FieldGetTrim("NAME").toString(), names.at(recno - 1));
            // Every record gets the defaults: "12" becomes 12.0, and BLANK's "   " becomes 0.0.
            EXPECT_EQ(table.FieldGet("NUM").toDouble(), 12.0);
            EXPECT_EQ(table.FieldGet("DAY").toDate(), QDate(2000, 1, 1));
            EXPECT_EQ(table.FieldGetTrim("TEXT").toString(), QStringLiteral("ABC"));
            EXPECT_EQ(table.FieldGet("BLANK").toDouble(), 0.0);
        }
        table.Close();
        dbGeneralDBServer::SetDeletedHidden(true);

        EXPECT_TRUE(progress_.shown && progress_.ended);
        // Four new fields, BLANK, DAY, NUM and TEXT, are counted, along with three records.
        EXPECT_EQ(progress_.files, 4);
        EXPECT_EQ(progress_.records, 3);
        EXPECT_EQ(progress_.fieldSteps, (QStringList{"1 BLANK", "2 DAY", "3 NUM", "4 TEXT"}));
        EXPECT_EQ(progress_.recordSteps, (QList<long>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
        // The last message is field 4 of 4 and record 3 of 3, with the numbers right-aligned in
        // widths 3 and 6.
        EXPECT_EQ(statusBar_.currentMessage(),
                  QStringLiteral("Ich aktualisiere Feld   4 von   4, Satz      3 von      3"));
        EXPECT_TRUE(messages_->boxes().isEmpty());

        // Brought up to the dictionary, the table is left alone next time.
        const QByteArray upgraded = bytes("CAT.DBF");
        // A name given with ".DBF" is accepted, and a table that already matches is not rewritten.
        EXPECT_TRUE(upgrade("CAT.DBF", driver));
        EXPECT_EQ(bytes("CAT.DBF"), upgraded);
    }
}

TEST_F(TableUpgradeTest, WhichTablesAreRebuilt) {
    writeDictionary(R"(
TABLE 1 PAIR
FIELD CODE_NR C 5 0
FIELD NAME C 20 0
TABLE 2 DODIRID
FIELD CODE_NR C 5 0
FIELD NAME C 20 0
FIELD NUM N 3 0 "7"
)");
    // A table is rebuilt only when the field count differs or a dictionary name is missing. Case,
    // order and width differences alone do not cause a rebuild. updated tells whether fields were
    // added, so dropping GONE rebuilds the table while leaving updated false.
    const struct {
        const char* title;
        FieldList fields;
        const char* table;
        const char* dictionary;
        bool rebuilt;
        bool added;
        QStringList after;
    } cases[] = {
        {"same names in another order and case",
         {{"name", "C", 20, 0}, {"CODE_NR", "C", 5, 0}},
         "PAIR",
         "PAIR",
         false,
         false,
         {"NAME", "CODE_NR"}},
        {"same names with other widths",
         {{"CODE_NR", "C", 9, 0}, {"NAME", "C", 3, 0}},
         "PAIR",
         "PAIR",
         false,
         false,
         {"CODE_NR", "NAME"}},
        {"same number of fields, other names",
         {{"CODE_NR", "C", 5, 0}, {"OLD", "C", 20, 0}},
         "PAIR",
         "PAIR",
         true,
         true,
         {"CODE_NR", "NAME"}},
        {"one field more than the dictionary",
         {{"CODE_NR", "C", 5, 0}, {"NAME", "C", 20, 0}, {"GONE", "C", 4, 0}},
         "PAIR",
         "PAIR",
         true,
         false,
         {"CODE_NR", "NAME"}},
        {"name with extension, dictionary by default",
         {{"CODE_NR", "C", 5, 0}},
         "DODIRID.DBF",
         nullptr,
         true,
         true,
         {"CODE_NR", "NAME", "NUM"}},
        {"name with extension in small letters",
         {{"CODE_NR", "C", 5, 0}},
         "dodirid.dbf",
         nullptr,
         true,
         true,
         {"CODE_NR", "NAME", "NUM"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // For example, "dodirid.dbf" gives the base "DODIRID".
        const QString base = QString::fromLatin1(c.table).section('.', 0, 0).toUpper();
        // The backup from an earlier case is removed, so .BAK's presence reflects this case only.
        QFile::remove(path(base + ".BAK"));
        makeTable(base + ".DBF", c.fields, {{"01000"}, {"02000"}});
        progress_ = {};
        // updated starts true, so a rebuild that adds nothing has to clear it.
        bool updated = true;
        EXPECT_TRUE(upgrade(QString::fromLatin1(c.table), QString(),
                            c.dictionary ? QString::fromLatin1(c.dictionary) : QString(), &updated));
        EXPECT_EQ(fieldNames(structureOf(base)), c.after);
        EXPECT_EQ(exists(base + ".BAK"), c.rebuilt);
        if (c.rebuilt) {
            EXPECT_EQ(updated, c.added);
            EXPECT_EQ(MyServer(path(base), true, true, "DBFCDX").RecCount(), 2);
        }
    }
}

TEST_F(TableUpgradeTest, AFieldTheDictionaryDropsIsGoneButKeptInTheBackup) {
    writeDictionary("TABLE 1 CAT\nFIELD CODE_NR C 5 0\n");
    makeTable("CAT.DBF", {{"CODE_NR", "C", 5, 0}, {"GONE", "C", 4, 0}}, {{"01000", "alt"}});
    bool updated = true;
    EXPECT_TRUE(upgrade("CAT", QString(), QString(), &updated));
    // Only a field was dropped, so updated stays false, and no field step or count is reported.
    EXPECT_FALSE(updated);
    EXPECT_EQ(progress_.files, 0);
    EXPECT_TRUE(progress_.fieldSteps.isEmpty());
    EXPECT_EQ(fieldNames(structureOf("CAT")), QStringList{"CODE_NR"});
    MyServer backup(path("CAT.BAK"), true, true, "DBFCDX");
    // The backup still holds the dropped field's value.
    EXPECT_EQ(backup.FieldGetTrim("GONE").toString(), QStringLiteral("alt"));
}

TEST_F(TableUpgradeTest, AnEmptyTableIsReplacedWithoutRecordSteps) {
    writeDictionary(kCatalogueDictionary);
    makeTable("CAT.DBF", kOldFields, {});
    EXPECT_TRUE(upgrade("CAT"));
    // No records means no record steps, but all four new fields are still reported.
    EXPECT_EQ(progress_.records, 0);
    EXPECT_TRUE(progress_.recordSteps.isEmpty());
    EXPECT_EQ(progress_.fieldSteps.size(), 4);
    EXPECT_EQ(structureOf("CAT").size(), 6);
}

TEST_F(TableUpgradeTest, MemoTextsMoveWithTheTableAndAFirstMemoFieldCanBeAdded) {
    writeDictionary("TABLE 1 CAT\nFIELD CODE_NR C 5 0\nFIELD NOTE M 10 0\nFIELD NUM N 2 0 \"5\"\n");
    makeTable("CAT.DBF", {{"CODE_NR", "C", 5, 0}, {"NOTE", "M", 10, 0}},
              {{"01000", "erste\nNotiz"}, {"02000", "zweite"}});
    const QByteArray oldMemo = bytes("CAT.FPT");
    EXPECT_TRUE(upgrade("CAT"));
    // The old memo file is kept unchanged as CAT.BA1.
    EXPECT_EQ(bytes("CAT.BA1"), oldMemo);
    {
        MyServer table(path("CAT"), true, true, "DBFCDX");
        EXPECT_EQ(table.FieldGet("NOTE").toString(), QStringLiteral("erste\nNotiz"));
        EXPECT_EQ(table.FieldGet("NUM").toDouble(), 5.0);
        ASSERT_TRUE(table.GoTo(2));
        EXPECT_EQ(table.FieldGet("NOTE").toString(), QStringLiteral("zweite"));
    }

    makeTable("PLAIN.DBF", {{"CODE_NR", "C", 5, 0}}, {{"01000"}});
    // PLAIN has no memo. Taking CAT's dictionary adds NOTE, and the table then opens with an empty
    // memo, with no .BA1 made.
    EXPECT_TRUE(upgrade("PLAIN", QString(), "CAT"));
    EXPECT_FALSE(exists("PLAIN.BA1"));
    MyServer plain(path("PLAIN"), true, true, "DBFCDX");
    ASSERT_TRUE(plain.Used()) << plain.lastError().toStdString();
    EXPECT_EQ(plain.FieldGet("NUM").toDouble(), 5.0);
    EXPECT_EQ(plain.FieldGet("NOTE").toString(), QString());
}

TEST_F(TableUpgradeTest, ATableOpenElsewhereIsNotReplaced) {
    writeDictionary(kCatalogueDictionary);
    makeTable("CAT.DBF", kOldFields, {{"Eins", "01000"}});
    const QByteArray before = bytes("CAT.DBF");
    // This server keeps CAT open during the upgrade.
    MyServer holder(path("CAT"), true, false, "DBFCDX");
    ASSERT_TRUE(holder.Used());

    EXPECT_FALSE(upgrade("CAT"));
    EXPECT_TRUE(holder.Used());
    // The holder still sees the old two fields.
    EXPECT_EQ(holder.FCount(), 2);
    holder.Close();
    EXPECT_EQ(bytes("CAT.DBF"), before);
    // A backup is written even though the table is not replaced.
    EXPECT_EQ(bytes("CAT.BAK"), before);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Datenprüfung"));
    EXPECT_EQ(messages_->boxes().first().text,
              QStringLiteral("Ich konnte die Datei CAT nicht aktualisieren!"));
    // No file ending in "~" is left in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList({"*~"}, QDir::Files), QStringList());
}

// An office's table: another owner and group, a mode and an ACL (kept as the
// attribute system.posix_acl_access) that let the group write, and an
// attribute of its own. The upgraded table and memo file are the same to
// every user; a table with a second name, which would go on showing the old
// records, is not replaced.
TEST_F(TableUpgradeTest, TheUpgradedTableKeepsItsOwnerGroupModeAclAndAttributesAndNoNameIsLeftBehind) {
    // Changing the owner and group of a file needs root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give the table to another owner and group";
    }
    writeDictionary("TABLE 1 CAT\nFIELD CODE_NR C 5 0\nFIELD NOTE M 10 0\nFIELD NUM N 2 0 \"5\"\n");
    makeTable("CAT.DBF", {{"CODE_NR", "C", 5, 0}, {"NOTE", "M", 10, 0}}, {{"01000", "Notiz"}});
    giveTheTableToTheOffice(4);
    // The helper's skip or failure stops only the helper, so the test checks here.
    if (HasFatalFailure() || IsSkipped())
        return;
    std::map<QString, std::pair<ino_t, tessarin::testing::RightsSeen>> kept;
    for (const QString& name : kTableFiles) {
        struct stat st {};
        ASSERT_EQ(::stat(nativePath(path(name)).c_str(), &st), 0);
        // Each file's inode and rights are saved.
        kept[name] = {st.st_ino, tessarin::testing::rightsSeen(nativePath(path(name)))};
    }
    EXPECT_TRUE(upgrade("CAT"));
    for (const QString& name : kTableFiles) {
        SCOPED_TRACE(name.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(nativePath(path(name)).c_str(), &st), 0);
        // A new inode shows the file was replaced by another, yet the next line requires the same
        // rights as before.
        EXPECT_NE(st.st_ino, kept[name].first) << "not replaced";
        EXPECT_EQ(tessarin::testing::rightsSeen(nativePath(path(name))), kept[name].second);
    }

    // The added field MORE makes another upgrade necessary.
    writeDictionary("TABLE 1 CAT\nFIELD CODE_NR C 5 0\nFIELD NOTE M 10 0\nFIELD NUM N 2 0 \"5\"\n"
                    "FIELD MORE C 3 0\n");
    // A hard link gives CAT.DBF a second name. The upgrade refuses and names the 2 names in its
    // box, and both names keep the old bytes.
    ASSERT_EQ(::link(QFile::encodeName(path("CAT.DBF")).constData(),
                     QFile::encodeName(path("ZWEITER.DBF")).constData()),
              0);
    const QByteArray before = bytes("CAT.DBF");
    EXPECT_FALSE(upgrade("CAT"));
    EXPECT_EQ(bytes("CAT.DBF"), before);
    EXPECT_EQ(bytes("ZWEITER.DBF"), before);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_TRUE(messages_->boxes().first().text.startsWith(
        QStringLiteral("Ich konnte die Datei CAT nicht aktualisieren!\r\n")));
    EXPECT_TRUE(messages_->boxes().first().text.contains(QStringLiteral("2 Namen")))
        << messages_->boxes().first().text.toStdString();
    EXPECT_EQ(QDir(dir_.path()).entryList({"*~"}, QDir::Files), QStringList());
}

// An upgrade by a user whom the ACL lets write the office's table but who is
// no member of its group: the upgraded table could not have the group, so
// the table and its memo file are not replaced, and the box says why.
TEST_F(TableUpgradeTest, AnUpgradeThatCannotGiveTheTableItsGroupIsRefusedAndSaysWhy) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give the table to another group and upgrade it as another user";
    }
    writeDictionary("TABLE 1 CAT\nFIELD CODE_NR C 5 0\nFIELD NOTE M 10 0\nFIELD NUM N 2 0 \"5\"\n");
    makeTable("CAT.DBF", {{"CODE_NR", "C", 5, 0}, {"NOTE", "M", 10, 0}}, {{"01000", "Notiz"}});
    // The folder is open to owner and others but not to the group.
    QFile::setPermissions(dir_.path(), QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The dictionary is the office's too: every user opens it to write.
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
        ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), 0666), 0) << name.toStdString();
    // The helper gets a different `others` value than in the previous test.
    giveTheTableToTheOffice(6);
    if (HasFatalFailure() || IsSkipped())
        return;
    std::map<QString, std::pair<QByteArray, tessarin::testing::RightsSeen>> before;
    for (const QString& name : kTableFiles)
        before[name] = {bytes(name), tessarin::testing::rightsSeen(nativePath(path(name)))};
    // The lambda runs as another user, and its result comes back as an exit status. It folds its
    // checks into 0 or 1 instead of using gtest expectations, and prints the boxes to stderr so a
    // failure can be read.
    const int refused = tessarin::testing::exitStatusAsUser(
        tessarin::testing::kGroupMember, tessarin::testing::kMembersOwnGroup,
        {tessarin::testing::kMembersOwnGroup}, [&] {
            const bool upgraded = upgrade("CAT");
            const auto& boxes = messages_->boxes();
            for (const auto& box : boxes)
                std::fprintf(stderr, "%s\n", qPrintable(box.text));
            return !upgraded && boxes.size() == 1 &&
                           boxes.first().text.startsWith(
                               QStringLiteral("Ich konnte die Datei CAT nicht aktualisieren!\r\n")) &&
                           boxes.first().text.contains(QStringLiteral("Die Gruppe 8765"))
                       ? 0
                       : 1;
        });
    EXPECT_EQ(refused, 0);
    // Both files keep their bytes and rights after the refusal.
    for (const QString& name : kTableFiles) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(bytes(name), before[name].first);
        EXPECT_EQ(tessarin::testing::rightsSeen(nativePath(path(name))), before[name].second);
    }
    EXPECT_EQ(QDir(dir_.path()).entryList({"*~"}, QDir::Files), QStringList());
}

// A file size limit while the records are copied, as a full disk would set one.
class FileSizeLimit {
public:
    // The soft size limit for files written is set to bytes, with SIGXFSZ ignored so that a write
    // over the limit fails instead of ending the process. The old limit and handler are restored
    // on destruction, and copying is deleted so that restore happens only once.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// When the copy cannot be made in full, or another user added a record while
// it was made, the table stays as it is and nobody is asked anything.
TEST_F(TableUpgradeTest, AFailedAppendOrAChangedRecordCountLeavesTheTable) {
    // meanwhile runs from afterCreate, after CAT_New exists and before records are copied. updated
    // and recordsCopied are the values expected after the failed upgrade.
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<FileSizeLimit>&)> meanwhile;
        bool updated;
        long recordsCopied;
    };
    const Case cases[] = {
        {"the disk is full",
         [this](std::unique_ptr<FileSizeLimit>& limit) {
             // The limit is the size of the empty CAT_New.DBF plus 4 bytes. One CAT record needs
             // 5+20+5+8+5+3 field bytes plus the deletion flag, 47 bytes, so not even the first
             // record fits.
             limit = std::make_unique<FileSizeLimit>(QFileInfo(path("CAT_New.DBF")).size() + 4);
         },
         false, 0},
        {"another user appends",
         [this](std::unique_ptr<FileSizeLimit>&) {
             // The third record is appended after the copy exists. The copy gets three records,
             // but the count changed meanwhile, so the table is not replaced.
             MyServer other(path("CAT"), true, false, "DBFCDX");
             ASSERT_TRUE(other.Append());
             EXPECT_TRUE(other.FieldPut("NAME", QStringLiteral("Drei")));
             ASSERT_TRUE(other.SaveRecord());
         },
         true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDictionary(kCatalogueDictionary);
        // An earlier case leaves these files behind, so they are removed first.
        for (const char* leftover : {"CAT.DBF", "CAT.CDX", "CAT_New.DBF", "CAT_New.CDX"}) {
            QFile::remove(path(QString::fromLatin1(leftover)));
        }
        makeTable("CAT.DBF", kOldFields, {{"Eins", "01000"}, {"Zwei", "01100"}});
        // An empty index file is made so the test can show it is removed.
        QFile(path("CAT.CDX")).open(QIODevice::WriteOnly);
        std::unique_ptr<FileSizeLimit> limit;
        upgrade_.afterCreate = [&] {
            c.meanwhile(limit);
        };

        bool updated = false;
        EXPECT_FALSE(upgrade("CAT", QString(), QString(), &updated));
        // The limit is lifted before the checks that read and write files.
        limit.reset();
        upgrade_.afterCreate = nullptr;

        EXPECT_EQ(updated, c.updated);
        EXPECT_EQ(fieldNames(structureOf("CAT")), (QStringList{"NAME", "CODE_NR"}));
        // With nothing replaced, no backup is made.
        EXPECT_FALSE(exists("CAT.BAK"));
        EXPECT_FALSE(exists("CAT.CDX")) << "the table classes build the index again";
        EXPECT_EQ(MyServer(path("CAT_New"), true, true, "DBFCDX").RecCount(), c.recordsCopied);
        EXPECT_TRUE(messages_->boxes().isEmpty());
    }
}

TEST_F(TableUpgradeTest, AReplacementThatBreaksOffLeavesTableAndMemoAsTheyWere) {
    writeDictionary("TABLE 1 CAT\nFIELD CODE_NR C 5 0\nFIELD NOTE M 10 0\nFIELD NUM N 2 0 \"5\"\n");
    makeTable("CAT.DBF", {{"CODE_NR", "C", 5, 0}, {"NOTE", "M", 10, 0}}, {{"01000", "Notiz"}});
    const QByteArray table = bytes("CAT.DBF");
    const QByteArray memo = bytes("CAT.FPT");
    // The upgraded copy loses its memo file before it is put in place.
    progress_.atEnd = [this] {
        QFile::remove(path("CAT_New.FPT"));
    };

    EXPECT_FALSE(upgrade("CAT"));
    EXPECT_EQ(bytes("CAT.DBF"), table);
    EXPECT_EQ(bytes("CAT.FPT"), memo);
    EXPECT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(QDir(dir_.path()).entryList({"*~"}, QDir::Files), QStringList());
    MyServer reopened(path("CAT"), true, true, "DBFCDX");
    EXPECT_EQ(reopened.FieldGet("NOTE").toString(), QStringLiteral("Notiz"));
}

TEST_F(TableUpgradeTest, NothingChangesWithoutTableOrDictionary) {
    // A missing table gives false and creates no copy.
    EXPECT_FALSE(upgrade("MISSING"));
    EXPECT_FALSE(exists("MISSING.DBF"));
    EXPECT_FALSE(exists("MISSING_New.DBF"));

    makeTable("CAT.DBF", kOldFields, {{"Eins", "01000"}});
    messages_->clear();
    EXPECT_FALSE(upgrade("CAT"));
    EXPECT_EQ(messages_->boxes().size(), 2); // the check's reader and the creation's reader
    EXPECT_EQ(fieldNames(structureOf("CAT")), (QStringList{"NAME", "CODE_NR"}));
    EXPECT_FALSE(exists("CAT.BAK"));

    writeDictionary(kCatalogueDictionary);
    messages_->clear();
    EXPECT_FALSE(upgrade("CAT", QString(), "NOSUCH"));
    // An unknown dictionary name fails without a box and without a copy.
    EXPECT_TRUE(messages_->boxes().isEmpty());
    EXPECT_FALSE(exists("CAT_New.DBF"));
}

TEST_F(TableUpgradeTest, CreateFromTheDictionary) {
    writeDictionary(kCatalogueDictionary);
    MyServer server;
    // Without a dictionary name, "CAT_New" takes CAT's six fields.
    EXPECT_TRUE(server.CREATEFROMDIC("CAT_New"));
    EXPECT_EQ(fieldNames(structureOf("CAT_New")),
              (QStringList{"BLANK", "CODE_NR", "DAY", "NAME", "NUM", "TEXT"}));
    // The dictionary name "cat" is matched regardless of case.
    EXPECT_TRUE(server.CREATEFROMDIC("Other_NEW", "DBFNTX", "cat"));
    EXPECT_EQ(structureOf("Other_NEW", "DBFNTX").size(), 6);
    QDir(dir_.path()).mkdir("sub");
    // A table path with a subfolder is accepted.
    EXPECT_TRUE(server.CREATEFROMDIC(path("sub/CAT"), QString(), "CAT"));
    EXPECT_TRUE(exists("sub/CAT.DBF"));
    // With no dictionary entry the table is not created.
    EXPECT_FALSE(server.CREATEFROMDIC("NOSUCH_New"));
    EXPECT_FALSE(exists("NOSUCH_New.DBF"));
}

TEST_F(TableUpgradeTest, IndexOrdersFromTheDictionary) {
    writeDictionary(R"(
TABLE 1 CAT
FIELD CODE_NR C 5 0
FIELD ALT_CODE C 5 0
INDEX CAT CODE_NR UPPER(CODE_NR)
INDEX CAT ALT_CODE UPPER(ALT_CODE)
TABLE 2 NONE
FIELD CODE_NR C 5 0
)");
    makeTable("CAT.DBF", {{"CODE_NR", "C", 5, 0}, {"ALT_CODE", "C", 5, 0}}, {{"b2000", "x"}, {"a1000", "y"}});
    MyServer server(path("CAT"), false, false, "DBFCDX");
    // The CDX orders are built from the INDEX lines.
    EXPECT_TRUE(server.CHKINDEXFROMDIC("CAT"));
    EXPECT_TRUE(server.SetOrder("CODE_NR"));
    // The stored "a1000" is found because the key is UPPER(CODE_NR).
    EXPECT_TRUE(server.Seek("A1000"));
    EXPECT_TRUE(server.SetOrder("ALT_CODE"));
    // NONE has no INDEX lines, so the check returns false.
    EXPECT_FALSE(server.CHKINDEXFROMDIC("NONE"));
    server.Close();
    EXPECT_TRUE(exists("CAT.CDX"));
}

TEST_F(TableUpgradeTest, NewFieldsCompareNamesTrimmedAndUpperCased) {
    MyServer server;
    const FieldList dictionary{
        {"CODE_NR", "C", 5, 0}, {"Name", "C", 9, 0}, {"NEU", "N", 3, 0}, {"NEU2", "D", 8, 0}};
    const FieldList table{{" code_nr ", "C", 5, 0}, {"NAME", "C", 20, 0}, {"NEU22", "C", 1, 0}};
    // " code_nr " matches CODE_NR once trimmed and upper-cased, and "NAME" matches "Name" despite
    // a different width. NEU22 does not match NEU2, so names must match whole. The dictionary's
    // descriptors come back in dictionary order.
    EXPECT_EQ(server.GETNEWFIELDS(dictionary, table), (FieldList{{"NEU", "N", 3, 0}, {"NEU2", "D", 8, 0}}));
}

TEST_F(TableUpgradeTest, RecordCountKeepsTheCurrentRecord) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 120; ++i) {
        rows.push_back({QString::number(i)});
    }
    // Records 3 and 4 are marked deleted.
    makeTable("MANY.DBF", {{"CODE_NR", "C", 5, 0}}, rows, "DBFCDX", {3, 4});
    MyServer server(path("MANY"), true, false, "DBFCDX");
    ASSERT_TRUE(server.GoTo(57));
    // The deleted records are still counted, and the current record stays 57.
    EXPECT_EQ(server.RECCOUNT(), 120);
    EXPECT_EQ(server.RecNo(), 57);
}

TEST_F(TableUpgradeTest, AnOlderCatalogueIsBroughtUpToTheInstalledDictionary) {
    ASSERT_TRUE(installDictionaryTables(dir_.path()));
    makeTable("DODIRID.DBF", {{"CODE_NR", "C", 5, 0}, {"TYPUS", "C", 80, 0}, {"L_S_FAR", "C", 3, 0}},
              {{"01000", "Wohnbauflächen", "  1"}, {"01100", "Kleinsiedlungsgebiete", " 12"}});
    bool updated = false;
    // The installed VKRX dictionary is applied to the older DODIRID table.
    EXPECT_TRUE(upgrade("DODIRID", QString(), "VKRX", &updated));
    EXPECT_TRUE(updated);

    MyServer catalogue(path("DODIRID"), true, true, "DBFCDX");
    ASSERT_EQ(catalogue.RecCount(), 2);
    const struct {
        const char* field;
        QVariant value;
    } cases[] = {
        {"TYPUS", QStringLiteral("Wohnbauflächen")}, // kept
        {"L_S_FAR", QStringLiteral("  1")},          // kept, not the default
        {"L_G_FAR", QStringLiteral("  7")},          // default with its blanks
        {"L_N_LTP", QStringLiteral("continuous")},
        {"L_F_LSTARK", -1.0},
        {"L_G_PLOT", 1.0},
        {"HPSCALE_F", QStringLiteral("1.0")},
        {"S_WIN", QStringLiteral("0")},
        {"WERT1", 0.0}, // no default: blank
        {"USERMOD", false},
        {"ALT_CODE", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QVariant value = catalogue.FieldGetTrim(c.field);
        // Each value is compared by the type of the expected QVariant: doubles, bools, otherwise
        // strings.
        if (c.value.typeId() == QMetaType::Double) {
            EXPECT_EQ(value.toDouble(), c.value.toDouble());
        } else if (c.value.typeId() == QMetaType::Bool) {
            EXPECT_EQ(value.toBool(), c.value.toBool());
        } else {
            EXPECT_EQ(value.toString(), c.value.toString());
        }
    }
}

} // namespace tessarin::tables
