// A write that is refused writes nothing. Another program cuts short,
// replaces or deletes one of a table's files (the table, its memo file, an
// index file) under a writer that has the table open shared; every write
// the writer then makes is refused, and each of the table's files stays as
// the other program left it, byte for byte, also after the writer closes.
// A table with memo texts, NTX with two index files and a structural CDX.
#include "index_holder.h"
#include "other_program.h"
#include "support/temp_folder.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

// Another program's change to one file.
struct OtherProgram {
    const char* what;
    std::function<void(const std::filesystem::path&)> change;
};

OtherProgram cutTo(const char* what, std::uint64_t bytes) {
    return {what, [bytes](const std::filesystem::path& p) {
                std::filesystem::resize_file(p, bytes);
            }};
}

const OtherProgram replaced{"replaced", [](const std::filesystem::path& p) {
                                std::filesystem::path copy = p;
                                copy += ".NEU";
                                std::filesystem::copy_file(p, copy);
                                std::filesystem::rename(copy, p);
                            }};

const OtherProgram deleted{"deleted", [](const std::filesystem::path& p) {
                               std::filesystem::remove(p);
                           }};

const OtherProgram movedAway{"moved away", [](const std::filesystem::path& p) {
                                 std::filesystem::path aside = p;
                                 aside += ".ALT";
                                 std::filesystem::rename(p, aside);
                             }};

class RefusedWrite : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr int kRecords = 10;
    static constexpr int kText = 3; // the memo field's position

    bool cdx() const { return GetParam() == "DBFCDX"; }
    std::filesystem::path table() const { return dir / "T.DBF"; }
    std::filesystem::path memoFile() const { return dir / (cdx() ? "T.FPT" : "T.DBT"); }
    // The index file holding the NAME order.
    std::filesystem::path nameIndex() const { return dir / (cdx() ? "T.CDX" : "TNAME.NTX"); }

    static std::string text(int id) { return std::string(600, char('a' + id % 26)); }

    // ID C3, NAME C10, TEXT M; ordered by ID and by NAME; kRecords records,
    // each with a memo text of two DBT blocks, or none.
    void make(bool withTexts = true) {
        for (const auto& file : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove(file.path());
        ASSERT_TRUE(Table::create(table(), {{"ID", 'C', 3, 0}, {"NAME", 'C', 10, 0}, {"TEXT", 'M', 10, 0}},
                                  GetParam()));
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{false, false, GetParam()}, st);
        ASSERT_TRUE(t) << st.message();
        ASSERT_TRUE(t->createOrder("ID", cdx() ? "" : "TID", "ID"));
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "TNAME", "NAME"));
        for (int id = 1; id <= kRecords; ++id) {
            ASSERT_TRUE(t->append());
            for (const auto& [pos, value] : record(id))
                ASSERT_TRUE(pos == kText && !withTexts ? true : t->fieldPut(pos, value).ok());
        }
        ASSERT_TRUE(t->close());
    }

    static std::vector<std::pair<int, Value>> record(int id) {
        const std::string key = (id < 10 ? "X0" : "X") + std::to_string(id);
        return {{1, Value(key)}, {2, Value("N" + key)}, {kText, Value(text(id))}};
    }

    std::unique_ptr<Table> open(bool shared = true) {
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{shared, false, GetParam()}, st);
        if (t && !cdx() && (!t->setIndex(dir / "TID.NTX") || !t->setIndex(dir / "TNAME.NTX")))
            return nullptr;
        return t;
    }

    // Every file of the table as another program reads it.
    std::map<std::string, std::string> files() const { return filesIn(dir.path()); }

    // The files that are not as they were, or are there or gone anew.
    std::vector<std::string> changedSince(const std::map<std::string, std::string>& before) const {
        std::vector<std::string> changed;
        const auto now = files();
        for (const auto& [name, bytes] : now)
            if (auto was = before.find(name); was == before.end() || was->second != bytes)
                changed.push_back(name);
        for (const auto& [name, bytes] : before)
            if (!now.count(name))
                changed.push_back(name);
        return changed;
    }

    TempFolder dir;
};

// Writes fields of a record and commits them.
Status putAndCommit(Table& t, const std::vector<std::pair<int, Value>>& values) {
    for (const auto& [pos, value] : values)
        if (Status st = t.fieldPut(pos, value); !st)
            return st;
    return t.commit();
}

// The table loses its last five records. A record or a memo text written
// again, though its record is still in the file, is refused before its
// first byte (the header counts records the file no longer holds), and so
// is the header's own write after a record went to the file before the cut.
TEST_P(RefusedWrite, AWriteIntoATableCutShortIsRefusedBeforeItsFirstByte) {
    struct Case {
        const char* what;
        std::function<void(Table&)> beforeCut;
        std::function<Status(Table&)> afterCut;
    };
    const auto nothing = [](Table&) {
    };
    const std::vector<Case> cases{
        {"a field of record 3, committed", nothing,
         [](Table& t) {
             return t.goTo(3) ? putAndCommit(t, {{2, Value("NEU")}}) : Status::failure("goTo");
         }},
        {"the memo of record 4, committed", nothing,
         [](Table& t) {
             return t.goTo(4) ? putAndCommit(t, {{kText, Value("neuer Text")}}) : Status::failure("goTo");
         }},
        {"a field of record 3, closed", nothing,
         [](Table& t) {
             if (!t.goTo(3) || !t.fieldPut(2, Value("NEU")))
                 return Status::failure("fieldPut");
             return t.close();
         }},
        {"the header after record 2 went to the file, at commit",
         [](Table& t) { ASSERT_TRUE(t.goTo(2) && t.fieldPut(2, Value("NEU")) && t.goTo(1)); },
         [](Table& t) {
             return t.commit();
         }},
        {"the header after record 2 went to the file, at close",
         [](Table& t) { ASSERT_TRUE(t.goTo(2) && t.fieldPut(2, Value("NEU")) && t.goTo(1)); },
         [](Table& t) {
             return t.close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make();
        auto t = open();
        ASSERT_TRUE(t);
        c.beforeCut(*t);
        const std::string head = bytesOf(table());
        const std::uint64_t headerLength = std::uint8_t(head[8]) | std::uint8_t(head[9]) << 8;
        const std::uint64_t recordLength = std::uint8_t(head[10]) | std::uint8_t(head[11]) << 8;
        std::filesystem::resize_file(table(), headerLength + (kRecords - 5) * recordLength);
        const auto afterCut = files();

        const Status refused = c.afterCut(*t);
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.message().find(table().string()), std::string::npos) << refused.message();
        (void)t->close();
        EXPECT_EQ(changedSince(afterCut), std::vector<std::string>{});
    }
}

// The writer appends a record with its memo text, or writes a record's
// memo text again, after another program cut its memo file short (below
// the blocks its header counts), put a copy in its place or deleted it:
// the text would be lost, or leave the texts between as zeros. So would an
// FPT whose header another program gave another block size (a smaller one,
// the blocks it counts still in the file): the text would go where no
// block of that size begins. Refused, naming the memo file; the appended
// record goes again.
TEST_P(RefusedWrite, AMemoFileCutReplacedOrDeletedUnderAWriterTakesNoText) {
    const std::vector<std::function<Status(Table&)>> writes{
        [](Table& t) {
            return t.append() ? putAndCommit(t, record(kRecords + 1)) : Status::failure("append");
        },
        [](Table& t) {
            return t.goTo(2) ? putAndCommit(t, {{kText, Value("neuer Text")}}) : Status::failure("goTo");
        },
    };
    std::vector<OtherProgram> others{cutTo("cut to 700 bytes", 700), replaced, deleted};
    if (cdx())
        others.push_back({"its block size changed", [](const std::filesystem::path& p) {
                              std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                              f.seekp(6).write("\x00\x20", 2); // 32 bytes, big endian
                          }});
    for (const OtherProgram& other : others) {
        for (std::size_t write = 0; write < writes.size(); ++write) {
            SCOPED_TRACE(std::string(other.what) + ", write " + std::to_string(write));
            make();
            auto t = open();
            ASSERT_TRUE(t);
            other.change(memoFile());
            const auto afterChange = files();

            const Status refused = writes[write](*t);
            EXPECT_FALSE(refused);
            EXPECT_NE(refused.message().find(memoFile().string()), std::string::npos) << refused.message();
            EXPECT_EQ(t->recCount(), std::uint32_t(kRecords));
            (void)t->close();
            EXPECT_EQ(changedSince(afterChange), std::vector<std::string>{});
        }
    }
}

// What a writer that wrote on past the end of a memo file cut short left:
// the memo texts whose blocks were cut off lie in zeros. Each of them is
// reported by the check, and never read as text.
TEST_P(RefusedWrite, MemoTextsInBlocksNeverWrittenAreReportedAsDamaged) {
    make();
    const std::string whole = bytesOf(memoFile());
    const std::size_t lastBlock = whole.size() - 1024; // the last record's text and after
    std::filesystem::resize_file(memoFile(), 700);
    std::filesystem::resize_file(memoFile(), lastBlock);
    {
        std::ofstream out(memoFile(), std::ios::binary | std::ios::app);
        out << whole.substr(lastBlock);
    }
    auto t = open();
    ASSERT_TRUE(t);
    CheckReport report;
    checkRecords(*t, report);
    EXPECT_FALSE(report.ok());
    std::string problems;
    for (const std::string& problem : report.problems)
        problems += problem + '\n';
    for (int r = 2; r < kRecords - 1; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NE(problems.find("Satz " + std::to_string(r) + ":"), std::string::npos) << problems;
        ASSERT_TRUE(t->goTo(std::uint32_t(r)));
        // A DBT text runs on into the zeros; an FPT block of zeros holds
        // an empty text, which the check reports above.
        std::string bytes;
        EXPECT_EQ(t->readMemo(kText - 1, bytes).ok(), cdx());
        EXPECT_EQ(t->fieldGet(kText).text(), "");
    }
}

// A record appended with a memo text whose keys cannot be written (a full
// disk: no file may grow past the memo file with the new text, which the
// index files are already) is taken back with its text: the table's file
// and the memo file are as they were.
TEST_P(RefusedWrite, AnAppendWhoseKeysCannotBeWrittenTakesBackItsMemoText) {
    make(false);
    const std::string table = bytesOf(this->table());
    const std::string memo = bytesOf(memoFile());
    ASSERT_EQ(memo.size(), 512u);
    const pid_t appender = startProcess([&] {
        auto t = open();
        if (!t || !limitFileSizes(1024))
            return 1;
        if (!t->append() || putAndCommit(*t, {{1, Value("X11")}, {kText, Value("kurz")}}))
            return 2;
        return t->recCount() == kRecords ? 0 : 3;
    });
    EXPECT_EQ(finishWithin(appender, 60), 0);
    EXPECT_EQ(bytesOf(this->table()), table);
    EXPECT_EQ(bytesOf(memoFile()), memo);
}

// Another program cuts an index file short, replaces or deletes it under
// the writer, before the append or between append() and commit(). The
// append is refused whichever way it is made, and writes nothing, also
// when the writer tries again: no record stands in the table without its
// keys, nor twice.
TEST_P(RefusedWrite, AnIndexFileCutReplacedOrDeletedUnderAWriterTakesNoRecord) {
    enum class Way { WholeRecord, FilledAndCommitted, ChangedBetweenAppendAndCommit };
    for (const OtherProgram& other : {cutTo("cut to 512 bytes", 512), replaced, deleted}) {
        for (Way way : {Way::WholeRecord, Way::FilledAndCommitted, Way::ChangedBetweenAppendAndCommit}) {
            SCOPED_TRACE(std::string(other.what) + ", way " + std::to_string(int(way)));
            make();
            auto t = open();
            ASSERT_TRUE(t);
            // Every file as it is, but the index file as the other program left it.
            auto expected = files();
            const auto changeNow = [&] {
                other.change(nameIndex());
                const std::string name = nameIndex().filename().string();
                if (std::filesystem::exists(nameIndex()))
                    expected[name] = bytesOf(nameIndex());
                else
                    expected.erase(name);
            };
            const auto appendOnce = [&](bool changing) {
                std::vector<std::pair<int, Value>> values = record(kRecords + 1);
                if (way == Way::WholeRecord) {
                    values.pop_back(); // the memo text comes after an append
                    if (changing)
                        changeNow();
                    return t->appendRecord(values);
                }
                if (changing && way == Way::FilledAndCommitted)
                    changeNow();
                if (Status st = t->append(); !st)
                    return st;
                if (changing && way == Way::ChangedBetweenAppendAndCommit)
                    changeNow();
                return putAndCommit(*t, values);
            };
            const Status refused = appendOnce(true);
            EXPECT_FALSE(refused);
            EXPECT_FALSE(appendOnce(false)) << "again";
            EXPECT_EQ(t->recCount(), std::uint32_t(kRecords));
            (void)t->close();
            EXPECT_EQ(changedSince(expected), std::vector<std::string>{});
        }
    }
}

// Another program cuts short, replaces, deletes or moves away the index
// file of the NAME order under the writer, which then writes a record
// again with a new name and a new memo text. The write is refused, naming
// the index file, before its first byte: the record keeps its old name in
// the file as in the index, and no text goes to the memo file, whichever
// way the record is written, also when the writer tries again and closes.
TEST_P(RefusedWrite, ARecordWrittenAgainUnderAnIndexFileCutReplacedDeletedOrMovedAwayWritesNothing) {
    const std::vector<std::pair<const char*, std::function<Status(Table&)>>> ways{
        {"locked and committed",
         [](Table& t) {
             if (!t.goTo(3) || !t.lockRecord())
                 return Status::failure("lockRecord");
             return putAndCommit(t, {{2, Value("NEU")}, {kText, Value("neuer Text")}});
         }},
        {"committed under a lock of the write's own",
         [](Table& t) {
             return t.goTo(3) ? putAndCommit(t, {{2, Value("NEU")}, {kText, Value("neuer Text")}})
                              : Status::failure("goTo");
         }},
        {"written on the way to another record",
         [](Table& t) {
             if (!t.goTo(3) || !t.fieldPut(2, Value("NEU")) || !t.fieldPut(kText, Value("neuer Text")))
                 return Status::failure("fieldPut");
             return t.goTo(5);
         }},
    };
    for (const OtherProgram& other : {cutTo("cut to 512 bytes", 512), replaced, deleted, movedAway}) {
        for (const auto& [how, write] : ways) {
            SCOPED_TRACE(std::string(other.what) + ", " + how);
            make();
            auto t = open();
            ASSERT_TRUE(t);
            other.change(nameIndex());
            const auto afterChange = files();

            const Status refused = write(*t);
            EXPECT_FALSE(refused);
            EXPECT_NE(refused.message().find(nameIndex().string()), std::string::npos) << refused.message();
            EXPECT_FALSE(t->commit()) << "again";
            EXPECT_FALSE(t->close());
            EXPECT_EQ(changedSince(afterChange), std::vector<std::string>{});
        }
    }
}

// A record written again with a new memo text, by a writer that may make no
// file longer than 1 KB (as on a full disk): the memo file, shorter, takes
// the text; the table's file cannot take the record, which lies past that.
// The text is taken back, by a writer holding the table alone as by one
// sharing it: every file is as it was. It stays the record's, and goes to
// the memo file with it once the record can be written.
TEST_P(RefusedWrite, AMemoTextWhoseRecordCannotBeWrittenIsTakenBackAndKeptForItsNextWrite) {
    constexpr std::uint32_t kLast = 50;
    constexpr std::uint64_t kLimit = 1024;
    make(false);
    {
        auto t = open();
        ASSERT_TRUE(t);
        for (int id = kRecords + 1; id <= int(kLast); ++id) {
            auto values = record(id);
            values.pop_back(); // no memo text
            ASSERT_TRUE(t->appendRecord(values));
        }
        ASSERT_TRUE(t->close());
    }
    ASSERT_LE(std::filesystem::file_size(memoFile()) + 512, kLimit); // room for one text, however blocked
    const auto before = files();
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        for (const auto& [name, bytes] : before)
            std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
        const pid_t writer = startProcess([&] {
            auto t = open(shared);
            if (!t || !t->goTo(kLast) || !t->fieldPut(kText, Value("kurz")))
                return 1;
            // The limit the process may lift again: its own, not the hard one.
            rlimit limit{};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            const rlim_t unlimited = limit.rlim_cur;
            std::signal(SIGXFSZ, SIG_IGN);
            limit.rlim_cur = kLimit;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            if (t->commit())
                return 3;
            if (files() != before)
                return 4;
            if (t->fieldGet(kText).text() != "kurz")
                return 5;
            limit.rlim_cur = unlimited;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            return t->commit() && t->close() ? 0 : 6;
        });
        EXPECT_EQ(finishWithin(writer, 60), 0);
        auto t = open();
        ASSERT_TRUE(t && t->goTo(kLast));
        EXPECT_EQ(t->fieldGet(kText).text(), "kurz");
    }
}

// Another program cuts the table to five records and lowers the header's
// count with them (as a pack of its own would), under a writer standing on
// record 8: header and file agree, but the record written again lies past
// the file's end. Refused before its first byte, naming the table.
TEST_P(RefusedWrite, ARecordWrittenAgainPastATableCutWithItsCountIsRefused) {
    make();
    auto t = open();
    ASSERT_TRUE(t && t->goTo(8));
    const std::string head = bytesOf(table()).substr(0, 12);
    const std::uint64_t headerLength = std::uint8_t(head[8]) | std::uint8_t(head[9]) << 8;
    const std::uint64_t recordLength = std::uint8_t(head[10]) | std::uint8_t(head[11]) << 8;
    std::filesystem::resize_file(table(), headerLength + 5 * recordLength);
    {
        std::fstream f(table(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4).write("\x05\x00\x00\x00", 4);
    }
    const auto afterCut = files();

    const Status refused = putAndCommit(*t, {{2, Value("NEU")}});
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find(table().string()), std::string::npos) << refused.message();
    (void)t->close();
    EXPECT_EQ(changedSince(afterCut), std::vector<std::string>{});
}

// Another program appends as some do, under the header's lock: it counts
// its record in the header first and writes the record after. A writer
// writing a record again meanwhile finds the header counting a record the
// file does not hold yet; it looks again under the header's lock, once the
// other program is done, and writes.
TEST_P(RefusedWrite, ARecordWrittenAgainBesideAnAppendHalfWayWaitsForItUnderTheHeadersLock) {
    make();
    const std::uint64_t headerLock = cdx() ? 0x7FFFFFFEull : 1000000000ull;
    const std::uint64_t recordThreeLock = cdx() ? headerLock - 3 : headerLock + 3;
    auto t = open();
    ASSERT_TRUE(t && t->goTo(3) && t->fieldPut(2, Value("NEU")));
    const pid_t writer = ::getpid();
    int counted[2];
    ASSERT_EQ(::pipe(counted), 0);
    const pid_t other = startProcess([&] {
        const int fd = ::open(table().c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(headerLock);
        lock.l_len = 1;
        char head[12] = {};
        if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0 || ::pread(fd, head, sizeof head, 0) != 12)
            return 1;
        const std::uint64_t headerLength = std::uint8_t(head[8]) | std::uint8_t(head[9]) << 8;
        const std::uint64_t recordLength = std::uint8_t(head[10]) | std::uint8_t(head[11]) << 8;
        const char count[4] = {char(kRecords + 1), 0, 0, 0};
        if (::pwrite(fd, count, 4, 4) != 4 || ::write(counted[1], "c", 1) != 1)
            return 2;
        // Until the writer has locked the record it writes again, and a
        // moment more, in which it looks at the file.
        struct flock query {};
        for (int i = 0; i < 6000; ++i) {
            query = {};
            query.l_type = F_WRLCK;
            query.l_whence = SEEK_SET;
            query.l_start = off_t(recordThreeLock);
            query.l_len = 1;
            if (::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK && query.l_pid == writer)
                break;
            ::usleep(10000);
        }
        ::usleep(200000);
        const std::string record = std::string(recordLength, ' ') + '\x1A';
        if (::pwrite(fd, record.data(), record.size(), off_t(headerLength + kRecords * recordLength)) !=
            ssize_t(record.size()))
            return 3;
        lock.l_type = F_UNLCK;
        return ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : 4;
    });
    char c;
    ASSERT_TRUE(readWithin(counted[0], c));
    ::close(counted[0]);
    ::close(counted[1]);
    const Status written = t->commit();
    EXPECT_TRUE(written) << written.message();
    EXPECT_EQ(finishWithin(other, 60), 0);
    EXPECT_EQ(t->recCount(), std::uint32_t(kRecords + 1));
    ASSERT_TRUE(t->close());
    t = open();
    ASSERT_TRUE(t && t->goTo(3));
    EXPECT_EQ(t->fieldGet(2).text(), "NEU       ");
}

INSTANTIATE_TEST_SUITE_P(Drivers, RefusedWrite, ::testing::Values("DBFNTX", "DBFCDX"));

} // namespace
} // namespace tessarin::xbase
