/*
 * Tests for creating balance tables with CREATEOBJEKTDB, writing records with writeBalanceRecord,
 * replacing a table pair with TablePairSwap, the FLSERVER and LINKSERVER servers, and
 * numberFromText. Each BalanceTest case works in the fixture's temporary folder. It creates a
 * table, opens it through a server and writes to it. It then reads the files back through rowsOf,
 * keysOf and bytesOf to check the records, the index keys or the exact bytes. The concurrency and
 * crash tests fork child processes, keep them in step through pipes and judge them by
 * exitStatusOf. Message boxes are caught by the fixture's messages and checked by caption.
 */
#include "balance_tables/balance_record_writer.h"
#include "balance_tables/balance_table_file.h"
#include "balance_tables/balance_table_structure.h"
#include "balance_tables/create_objekt_db.h"
#include "balance_tables/link_server.h"
#include "balance_tables/table_pair_swap.h"
#include "balance_test_fixture.h"
#include "dbf_commands.h"
#include "support/child_process.h"

#include <csignal>
#include <set>
#include <sstream>
#include <unistd.h>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using namespace tessarin::balance_tables;
using namespace tessarin::balance_tables::testing;

namespace {

// The three extra values are left empty. Test rows then show them as "0", "0", "0", while an array
// such as {1, 2, -1} lands in the fourth to sixth columns.
BalanceRecord record(const QString& code, const QString& name, double size, const QString& id) {
    return {code, name, size, id, std::nullopt};
}

} // namespace

TEST_F(BalanceTest, CreatesTheFieldsWithTheSizeWidthFromTheDecimals) {
    struct Case {
        QString decimals, kind, file;
        int width, places;
    };
    // The width is always 10 plus the places: "2" gives 12/2 and "9" gives 19/9. The text is read
    // from its leading digits, so " 3x" counts as 3 and "keine" as 0. Kinds are trimmed and
    // upper-cased, so " me " names ME_PLAN1.DBF.
    const Case cases[] = {
        {"2", "fl", "FL_PLAN1.DBF", 12, 2},       {"0", "LI", "LI_PLAN1.DBF", 10, 0},
        {"keine", " me ", "ME_PLAN1.DBF", 10, 0}, {"9", "Me", "ME_PLAN1.DBF", 19, 9},
        {" 3x", "FL", "FL_PLAN1.DBF", 13, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals.toStdString() + " " + c.kind.toStdString());
        // ME_PLAN1 is created twice here ("keine", then "9"), so the second creation must replace
        // an existing table.
        ASSERT_TRUE(CREATEOBJEKTDB("PLAN1", c.decimals, c.kind, folder()));
        dbGeneralDBServer table(path(c.file), true, true, "DBFCDX");
        ASSERT_TRUE(table.Used());
        const FieldList fields = table.DBStruct();
        // Fields 3 to 5 hold the three optional values and are not checked here.
        ASSERT_EQ(fields.size(), 7);
        EXPECT_EQ(fields.at(2), (FieldDescriptor{"FLAECHE", "N", c.width, c.places}));
        EXPECT_EQ(fields.at(0), (FieldDescriptor{"CODE_NR", "C", 20, 0}));
        EXPECT_EQ(fields.at(1), (FieldDescriptor{"BEZEICHN", "C", 220, 0}));
        EXPECT_EQ(fields.at(6), (FieldDescriptor{"OBJ_ID", "C", 10, 0}));
        EXPECT_EQ(table.RecCount(), 0);
    }
    // Only the last case's message is left, and that case (" 3x", "FL") builds FL_PLAN1.
    EXPECT_EQ(statusBar.currentMessage(), "Ich erzeuge die Datenbank " + folder() + "FL_PLAN1");
    EXPECT_TRUE(messages->boxes().isEmpty());
    // Creation builds the new pair under a "~" name first, the same staged names the swap test
    // uses.
    EXPECT_FALSE(exists("~FL_PLAN1.DBF")) << "nothing staged stays behind";
}

TEST_F(BalanceTest, RefusesNamesKindsAndDecimalsFromOutside) {
    struct Case {
        QString name, decimals, kind;
    };
    // Refused: names with path separators, empty names and wildcards; kinds other than FL, LI or
    // ME; and decimals of 10, below zero or fractional. "2.5" is refused even though " 3x" above
    // is taken.
    const Case cases[] = {
        {"../PLAN1", "2", "FL"}, {"a/b", "2", "FL"},     {"", "2", "FL"},       {"PLAN*", "2", "FL"},
        {"PLAN1", "2", "XX"},    {"PLAN1", "2", ""},     {"PLAN1", "2", "F/L"}, {"PLAN1", "10", "FL"},
        {"PLAN1", "-1", "FL"},   {"PLAN1", "2.5", "FL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "|" + c.decimals + "|" + c.kind).toStdString());
        messages->clear();
        EXPECT_FALSE(CREATEOBJEKTDB(c.name, c.decimals, c.kind, folder()));
        QCoreApplication::processEvents(); // a refusal's box comes after the answer
        EXPECT_EQ(captions(), QStringList{"Achtung"});
    }
    // No refused call may leave a table or index behind; AUTOINC.DBF is the only such file in the
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.DBF", "*.CDX"}, QDir::Files), QStringList{"AUTOINC.DBF"});
}

// "2f3" and "2F3" name the same object, so the third write replaces the first record's size.
// "2F30" is a separate object.
TEST_F(BalanceTest, WriteRuleUpdatesByObjectIdWithoutRegardToCaseAndInsertsNewIds) {
    ASSERT_TRUE(CREATEOBJEKTDB("PLAN1", "2", "FL", folder()));
    FLSERVER table(folder() + "FL_PLAN1");
    ASSERT_TRUE(table.Used());
    EXPECT_TRUE(writeBalanceRecord(table, record("01020", "Wald", 10, "2f3")));
    EXPECT_TRUE(writeBalanceRecord(table, record("01000", "Wohnbaufläche", 20, "2F30")));
    EXPECT_TRUE(writeBalanceRecord(table, record("01020", "Wald", 1250.5, "2F3")));
    EXPECT_TRUE(
        writeBalanceRecord(table, {"01010", "Kleinsiedlung", 3, "A1", std::array<double, 3>{1, 2, -1}}));
    // Writing leaves the controlling order on CODE_NR whatever tag was used to find the object.
    EXPECT_EQ(table.OrderName(), "CODE_NR");
    table.Close();

    // The updated object keeps its first position: the rows come back in record order, not in the
    // order of the last writes.
    EXPECT_EQ(rowsOf("FL_PLAN1.DBF", "DBFCDX"),
              (QList<QStringList>{{"01020", "Wald", "1250.5", "0", "0", "0", "2F3"},
                                  {"01000", "Wohnbaufläche", "20", "0", "0", "0", "2F30"},
                                  {"01010", "Kleinsiedlung", "3", "1", "2", "-1", "A1"}}));
    // Three keys for three records: the update by "2F3" added no second key.
    EXPECT_EQ(keysOf("FL_PLAN1.DBF", "OBJ_ID").size(), 3u);
}

// With 0 decimals the size field is 10 wide, and 1e12 needs 13 digits.
TEST_F(BalanceTest, AValueTheTableCannotHoldLeavesNoRecord) {
    ASSERT_TRUE(CREATEOBJEKTDB("PLAN1", "0", "ME", folder()));
    FLSERVER table(folder() + "ME_PLAN1");
    EXPECT_FALSE(writeBalanceRecord(table, record("01020", "Wald", 1e12, "X1")));
    EXPECT_EQ(table.Count(), 0);
    // RecCount also counts deleted records, so the failed write must not even have appended a
    // record and then deleted it.
    EXPECT_EQ(table.RecCount(), 0) << "not even a deleted one";
}

// Two programs write the same objects into one table at the same time: each
// looks for the object and writes it as one step, so that every object is
// there once, whoever wrote it first.
TEST_F(BalanceTest, TwoProcessesWritingTheSameObjectsAtOnceLeaveEachObjectOnce) {
    ASSERT_TRUE(CREATEOBJEKTDB("PLAN1", "2", "FL", folder()));
    constexpr int objects = 200;
    // ready: each child writes one byte once its table is open. go: the parent writes one byte per
    // child to release both together.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            // Both have the table open before either writes.
            FLSERVER table(folder() + "FL_PLAN1");
            char c = 'r';
            // The && chain stops at the first failure, so a child that could not open the table
            // never signals and never writes.
            bool written = table.Used() && ::write(ready[1], &c, 1) == 1 && ::read(go[0], &c, 1) == 1;
            // Both writers use the same 200 ids ID0 to ID199 and differ only in the size they
            // write (0 or 1).
            for (int i = 0; written && i < objects; ++i)
                written =
                    writeBalanceRecord(table, record("01000", "Wald", w, QStringLiteral("ID%1").arg(i)));
            ::_exit(table.Close() && written ? 0 : 1);
        }
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c;
    // Two bytes mean both children hold the table open before either is let go.
    const bool bothReady = ::read(ready[0], &c, 1) == 1 && ::read(ready[0], &c, 1) == 1;
    EXPECT_TRUE(bothReady);
    EXPECT_EQ(::write(go[1], "gg", 2), 2);
    ::close(go[1]); // a writer that is not told to go ends
    ::close(ready[0]);
    for (pid_t writer : writers)
        EXPECT_EQ(tessarin::testing::exitStatusOf(writer), 0);
    std::set<QString> ids;
    const QList<QStringList> rows = rowsOf("FL_PLAN1.DBF", "DBFCDX");
    for (const QStringList& row : rows)
        EXPECT_TRUE(ids.insert(row.value(6)).second) << row.value(6).toStdString() << " twice";
    EXPECT_EQ(rows.size(), objects);
    // One OBJ_ID key per record; a lost or doubled key would change the count.
    EXPECT_EQ(keysOf("FL_PLAN1.DBF", "OBJ_ID").size(), std::size_t(objects));
}

TEST_F(BalanceTest, RecreationDropsTheOldRecordsAndTheirKeys) {
    ASSERT_TRUE(CREATEOBJEKTDB("PLAN1", "2", "FL", folder()));
    {
        FLSERVER table(folder() + "FL_PLAN1");
        for (const char* id : {"A1", "A2", "A3"})
            ASSERT_TRUE(writeBalanceRecord(table, record("01000", "Alt", 1, id)));
    }
    // Lower-case "fl" must still replace FL_PLAN1 rather than make a second table.
    ASSERT_TRUE(CREATEOBJEKTDB("PLAN1", "2", "fl", folder()));
    EXPECT_TRUE(rowsOf("FL_PLAN1.DBF", "DBFCDX").isEmpty());
    EXPECT_TRUE(keysOf("FL_PLAN1.DBF", "OBJ_ID").empty());
    EXPECT_TRUE(keysOf("FL_PLAN1.DBF", "CODE_NR").empty());
    FLSERVER table(folder() + "fl_plan1"); // found without regard to case
    ASSERT_TRUE(table.Used());
    EXPECT_TRUE(table.IndexSound());
    // "A2" existed before the recreation; writing it now inserts one record, because nothing of
    // the old table is left.
    EXPECT_TRUE(writeBalanceRecord(table, record("02000", "Neu", 1, "A2")));
    EXPECT_EQ(table.Count(), 1);
}

TEST_F(BalanceTest, AFailedCreationKeepsTheOldTableByteForByte) {
    ASSERT_TRUE(CREATEOBJEKTDB("PLAN1", "2", "FL", folder()));
    {
        FLSERVER table(folder() + "FL_PLAN1");
        ASSERT_TRUE(writeBalanceRecord(table, record("01000", "Alt", 1, "A1")));
    }
    const QByteArray table = bytesOf("FL_PLAN1.DBF");
    const QByteArray index = bytesOf("FL_PLAN1.CDX");
    // Each failed case must leave both files byte-for-byte as before and raise exactly one box.
    // The box's text names the table. The boxes are cleared so the next case starts empty.
    const auto unchanged = [&] {
        EXPECT_EQ(bytesOf("FL_PLAN1.DBF"), table);
        EXPECT_EQ(bytesOf("FL_PLAN1.CDX"), index);
        EXPECT_EQ(captions(), QStringList{"Fehler beim Erzeugen der Sachdatenbank!"});
        EXPECT_TRUE(messages->boxes().first().text.contains("die Datei " + folder() + "FL_PLAN1 mit einem"));
        messages->clear();
    };

    {
        SCOPED_TRACE("the table is open in another server");
        // The reader keeps the old table open throughout the creation attempt and closes at the
        // end of the block.
        dbGeneralDBServer reader(path("FL_PLAN1.DBF"), true, true, "DBFCDX");
        EXPECT_FALSE(CREATEOBJEKTDB("PLAN1", "3", "FL", folder()));
        unchanged();
    }
    {
        SCOPED_TRACE("the new table cannot be built beside the old one");
        // A directory under the staged index's name blocks building the new pair beside the old
        // one.
        ASSERT_TRUE(QDir(dir.path()).mkdir("~FL_PLAN1.CDX"));
        EXPECT_FALSE(CREATEOBJEKTDB("PLAN1", "3", "FL", folder()));
        unchanged();
        QDir(dir.path()).rmdir("~FL_PLAN1.CDX");
    }
    {
        SCOPED_TRACE("the folder is read-only");
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        // The case runs only when the permissions really stop writing; a process that can write
        // regardless, such as one run as root, skips it.
        const bool writable = ::access(QFile::encodeName(dir.path()).constData(), W_OK) == 0;
        if (!writable) {
            EXPECT_FALSE(CREATEOBJEKTDB("PLAN1", "3", "FL", folder()));
            unchanged();
        }
        // Write access is given back so the temporary folder can be cleaned up.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// The swap killed after each of its steps, in a process of its own: the
// table is always the old or the new one, with its own index or none, the
// engine's check finds nothing wrong but an index that is not there, and
// the balance table's server opens it with a sound index.
TEST_F(BalanceTest, ASwapKilledAtAnyStepLeavesTheOldOrTheNewPairWhole) {
    const auto fill = [this](const QString& name, int records) {
        ASSERT_TRUE(CREATEOBJEKTDB(name, "2", "FL", folder()));
        FLSERVER table(folder() + "FL_" + name);
        for (int i = 0; i < records; ++i)
            ASSERT_TRUE(writeBalanceRecord(table, record("01000", name, i, QString::number(i))));
    };
    // Empty when the dbf tool's check exits with 0; otherwise its full output, so a failure shows
    // what the check found.
    const auto check = [this](const QString& name) {
        std::ostringstream out, err;
        const int exit = tessarin::tools::runDbfTool({"check", path(name).toStdString()}, out, err);
        return exit == 0 ? std::string() : out.str() + err.str();
    };
    const TablePairSwap::Files target{path("FL_PLAN1.DBF"), path("FL_PLAN1.CDX")};
    const TablePairSwap::Files staged{path("~FL_PLAN1.DBF"), path("~FL_PLAN1.CDX")};
    fill("NEU", 2);
    // The new pair (2 records) is built once and copied into the staged names on each round.
    const QByteArray newTable = bytesOf("FL_NEU.DBF"), newIndex = bytesOf("FL_NEU.CDX");

    // Rounds 1 to 3 kill the swap after that step. The swap calls the step hook only three times,
    // so round 4 never kills and checks a finished swap, which is why its expected exit is 0.
    for (int killedAfter = 1; killedAfter <= 4; ++killedAfter) {
        SCOPED_TRACE(killedAfter);
        // The previous round removed all four files, so the old pair is built afresh with 3
        // records.
        fill("PLAN1", 3);
        const QByteArray oldTable = bytesOf("FL_PLAN1.DBF"), oldIndex = bytesOf("FL_PLAN1.CDX");
        ASSERT_TRUE(QFile::copy(path("FL_NEU.DBF"), staged.table) &&
                    QFile::copy(path("FL_NEU.CDX"), staged.index));
        const pid_t child = ::fork();
        if (child == 0) {
            int step = 0;
            // SIGKILL ends the child at once, so the swap gets no chance to tidy up after the
            // step.
            const bool swapped = TablePairSwap(staged, target, [&] {
                                     if (++step == killedAfter)
                                         ::kill(::getpid(), SIGKILL);
                                 }).run();
            ::_exit(swapped ? 0 : 1);
        }
        EXPECT_EQ(tessarin::testing::exitStatusOf(child),
                  killedAfter <= 3 ? tessarin::testing::endedBySignal : 0);

        const QByteArray table = bytesOf("FL_PLAN1.DBF");
        const bool isNew = table == newTable;
        EXPECT_TRUE(isNew || table == oldTable);
        // Between steps the table may be in place without its index.
        const bool indexThere = exists("FL_PLAN1.CDX");
        if (indexThere) {
            EXPECT_EQ(bytesOf("FL_PLAN1.CDX"), isNew ? newIndex : oldIndex);
            EXPECT_EQ(check("FL_PLAN1.DBF"), std::string());
        } else {
            // The header names the index the swap had not put in place yet.
            const std::string found = check("FL_PLAN1.DBF");
            const std::string missing =
                "FEHLER\tDie strukturelle Indexdatei " + path("FL_PLAN1.CDX").toStdString() + " fehlt";
            EXPECT_NE(found.find(missing), std::string::npos) << found;
            // find and rfind agree only when "FEHLER" occurs once, so the missing index must be
            // the only error found.
            EXPECT_EQ(found.find("FEHLER"), found.rfind("FEHLER")) << found;
        }
        {
            // Opening through FLSERVER must leave a usable pair even after an interrupted swap; 2
            // records mean the new table and 3 the old.
            FLSERVER server(folder() + "FL_PLAN1");
            ASSERT_TRUE(server.Used());
            EXPECT_TRUE(server.IndexSound());
            EXPECT_EQ(server.Count(), isNew ? 2 : 3);
        }
        // After the server has opened the table, the check must find nothing, missing index
        // included.
        EXPECT_EQ(check("FL_PLAN1.DBF"), std::string());

        // Removes the staged and target pairs so the next round starts with none of them.
        for (const QString& file : {staged.table, staged.index, target.table, target.index})
            QFile::remove(file);
    }
}

TEST_F(BalanceTest, FlServerKeepsASoundIndexThatIsOpenElsewhereAndMendsABrokenOne) {
    ASSERT_TRUE(CREATEOBJEKTDB("PLAN1", "2", "FL", folder()));
    {
        FLSERVER table(folder() + "FL_PLAN1");
        // With no other opener, FLSERVER rebuilds the index on opening.
        EXPECT_TRUE(table.IndexRebuilt()) << "nobody else has it open";
        ASSERT_TRUE(writeBalanceRecord(table, record("01000", "Eins", 1, "A1")));
    }
    {
        dbGeneralDBServer reader(path("FL_PLAN1.DBF"), true, true, "DBFCDX");
        const QByteArray index = bytesOf("FL_PLAN1.CDX");
        FLSERVER table(folder() + "FL_PLAN1");
        // While another server holds the table, a sound index is kept as it is, byte for byte.
        EXPECT_FALSE(table.IndexRebuilt());
        EXPECT_EQ(bytesOf("FL_PLAN1.CDX"), index);
        EXPECT_EQ(table.OrderName(), "CODE_NR");
    }
    // Records appended behind the index's back: the index is not sound.
    {
        // Opened through the DBFNTX driver, the append does not touch the CDX, so the index no
        // longer matches the table.
        dbGeneralDBServer plain(path("FL_PLAN1.DBF"), true, false, "DBFNTX");
        ASSERT_TRUE(plain.Append() && plain.FieldPut("OBJ_ID", "B2") && plain.FieldPut("CODE_NR", "02000") &&
                    plain.Commit() && plain.Unlock());
    }
    dbGeneralDBServer reader(path("FL_PLAN1.DBF"), true, true, "DBFCDX");
    FLSERVER table(folder() + "FL_PLAN1");
    // A broken index is rebuilt even while another server has the table open.
    EXPECT_TRUE(table.IndexRebuilt());
    EXPECT_TRUE(table.IndexSound());
    ASSERT_TRUE(writeBalanceRecord(table, record("02000", "Zwei", 2, "b2")));
    // "b2" finds the record appended as "B2", so the write updates it instead of adding a third
    // record.
    EXPECT_EQ(table.Count(), 2) << "the appended record was found by its id";
}

TEST_F(BalanceTest, LinkServerBuildsItsTwoIndexesAndCreatesNothing) {
    makeTable(
        "LINKS.DBF",
        {{"Z_NAME", "C", 20, 0}, {"OBJ_ID", "C", 10, 0}, {"LINKFILE", "C", 40, 0}, {"LINK_OBJ", "C", 10, 0}},
        {{"plan1", "2f3", "a.dwg", "x"}, {"PLAN1", "1A", "b.dwg", "y"}}, "DBFNTX");
    LINKSERVER links(path("LINKS"));
    ASSERT_TRUE(links.Used());
    EXPECT_TRUE(exists("LINK1.NTX"));
    EXPECT_TRUE(exists("LINK2.NTX"));
    links.SetOrder("LINK1");
    // The LINK1 key is Z_NAME padded to 20 characters followed by the object id. Searching for
    // "PLAN1" and "2F3" finds the row stored as "plan1" and "2f3".
    EXPECT_TRUE(links.Seek(QString("PLAN1").leftJustified(20) + "2F3"));

    // A table that does not exist is not opened and is not created.
    LINKSERVER missing(path("FEHLT"));
    EXPECT_FALSE(missing.Used());
    EXPECT_FALSE(exists("FEHLT.DBF"));
}

TEST(BalanceTableNumbers, TextsReadAsXBaseReadsThem) {
    // Leading blanks are skipped, and reading stops at the first character that cannot continue
    // the number. So "1,5" gives 1, "1.2.3" gives 1.2, "- 3" gives 0 (a blank after the sign) and
    // "." gives 0.
    const std::pair<QString, double> cases[] = {
        {"1250.5", 1250.5}, {"  -3.25m2", -3.25}, {"abc", 0}, {"", 0},  {"1,5", 1}, {"+7", 7},
        {"1.2.3", 1.2},     {"-.5", -0.5},        {"5.", 5},  {".", 0}, {"- 3", 0}, {"0012.50", 12.5},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(numberFromText(text), value) << text.toStdString();
}
