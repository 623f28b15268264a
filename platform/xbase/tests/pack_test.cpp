// A pack ended at any moment leaves the table as it was or packed, never a
// record twice, with its memo texts, and orders that are right for the
// records or read as damaged, which a reindex then mends; so does a reindex
// or a new order ended at any moment. The work runs in a child process that
// the engine kills before its k-th write, for every k (work of many writes
// at points spread over them); the files are then read by a reader of the
// bytes written here, independent of the engine, the NTX orders by Perl's
// XBase::Index and the CDX tags by a reader of their bytes written here.
// NTX with an index file for each order, and a structural CDX with a tag for
// each; the work ended at any write runs both on plain orders and on orders
// with a FOR condition, unique keys and a descending sequence.
#include "cdx_test_support.h"
#include "other_program.h"
#include "support/child_process.h"
#include "support/index_walker.h"
#include "support/system_call_filter.h"
#include "support/temp_folder.h"
#include "xbase/cdx_index_file.h"
#include "xbase/file_io.h"
#include "xbase/replacement_file.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tessarin::xbase {
namespace {

using tessarin::testing::refuseCalls;
using tessarin::testing::refuseFilesWithoutName;
using tessarin::testing::TempFolder;

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::uint32_t le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return v;
}

std::uint32_t be(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return v;
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    return text;
}

// One record as the reader below sees it.
struct Row {
    bool deleted = false;
    std::string name;
    std::string nr;
    std::string memo;
    friend bool operator==(const Row&, const Row&) = default;
};

// What another program reads of a DBF with the fields NAME, NR and INFO
// (a memo) and its DBT or FPT memo file: the records the header counts, and
// whether the file holds them, and nothing but its end mark after them.
struct TableRead {
    std::vector<Row> rows;
    bool whole = false;
    std::string problem;
};

TableRead readIndependently(const std::filesystem::path& dbf, const std::filesystem::path& memoFile,
                            bool fpt) {
    TableRead read;
    const std::string file = bytesOf(dbf);
    const std::string memo = bytesOf(memoFile);
    if (file.size() < 32) {
        read.problem = "no header";
        return read;
    }
    const std::uint32_t count = le(file, 4, 4);
    const std::size_t headerLength = le(file, 8, 2);
    const std::size_t recordLength = le(file, 10, 2);
    struct Field {
        std::size_t offset, length;
    };
    std::vector<Field> fields;
    std::size_t offset = 1; // after the deleted mark
    for (std::size_t at = 32; at + 32 <= headerLength && file[at] != '\x0D'; at += 32) {
        const std::size_t length = static_cast<unsigned char>(file[at + 16]);
        fields.push_back({offset, length});
        offset += length;
    }
    if (fields.size() != 3 || offset != recordLength) {
        read.problem = "unexpected fields";
        return read;
    }
    const std::uint64_t end = headerLength + std::uint64_t(count) * recordLength;
    read.whole = file.size() == end + 1 && file.back() == '\x1A';
    if (!read.whole)
        read.problem = std::to_string(file.size()) + " bytes for " + std::to_string(count) + " records";
    const std::uint32_t blockSize = fpt ? be(memo, 6, 2) : 512;
    for (std::uint32_t r = 0; r < count && headerLength + (r + 1) * recordLength <= file.size(); ++r) {
        const std::string record = file.substr(headerLength + r * recordLength, recordLength);
        const auto field = [&](int i) {
            return record.substr(fields[i].offset, fields[i].length);
        };
        Row row{record[0] == '*', trimmed(field(0)), trimmed(field(1)), {}};
        const std::string block = trimmed(field(2));
        if (!block.empty()) {
            const std::size_t start = std::size_t(std::stoul(block)) * blockSize;
            if (fpt && start + 8 <= memo.size())
                row.memo = memo.substr(start + 8, be(memo, start + 4, 4));
            else if (!fpt && start < memo.size())
                row.memo = memo.substr(start, memo.find("\x1A\x1A", start) - start);
        }
        read.rows.push_back(row);
    }
    return read;
}

std::string nameOf(int i) {
    return "Name " + std::to_string((i * 7919) % 10007);
}

std::string memoOf(int i) {
    std::string text;
    for (int n = 0; n < 1 + (i % 5) * 30; ++n)
        text += "Text " + std::to_string(i) + " ";
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// An order the tests make, and what it holds of the rows: the key of a row,
// compared as the order compares it, and whether the row has one.
struct OrderMade {
    std::string tag;
    std::string key;
    std::string condition; // FOR, empty for none
    bool unique = false;
    bool descending = false;
    std::function<std::string(const Row&)> keyOf;
    std::function<bool(const Row&)> holds = [](const Row&) {
        return true;
    };
};

std::string nameKey(const Row& row) {
    std::string name = row.name;
    name.resize(20, ' ');
    return upper(name);
}

std::string numberKey(const Row& row) {
    return std::string(6 - row.nr.size(), ' ') + row.nr;
}

// The orders: by the upper-cased name and by number; or the same with a
// condition and descending, and one unique by the name's beginning.
std::vector<OrderMade> ordersMade(bool flagged) {
    if (!flagged)
        return {{"NAME", "UPPER(NAME)", "", false, false, nameKey},
                {"NR", "NR", "", false, false, numberKey}};
    return {
        {"NAME", "UPPER(NAME)", "NR % 2 = 0", false, true, nameKey,
         [](const Row& row) {
             return std::stoi(row.nr) % 2 == 0;
         }},
        {"NR", "NR", "", false, true, numberKey},
        {"HEAD", "LEFT(UPPER(NAME),7)", "", true, false,
         [](const Row& row) {
             return nameKey(row).substr(0, 7);
         }},
    };
}

// The table's driver, and whether its orders have conditions and flags.
struct Packed {
    std::string driver;
    bool flagged = false;
    friend void PrintTo(const Packed& packed, std::ostream* os) {
        *os << packed.driver << (packed.flagged ? " with FOR, UNIQUE and DESCEND" : "");
    }
};

std::string nameOfPacked(const ::testing::TestParamInfo<Packed>& info) {
    return info.param.driver + (info.param.flagged ? "_WithConditionsAndFlags" : "");
}

class Pack : public ::testing::TestWithParam<Packed> {
protected:
    static constexpr int kRecords = 3000;

    const std::string& driver() const { return GetParam().driver; }
    bool cdx() const { return driver() == "DBFCDX"; }
    std::filesystem::path table(const std::filesystem::path& folder) const { return folder / "PACK.DBF"; }
    std::filesystem::path memoFile(const std::filesystem::path& folder) const {
        return folder / (cdx() ? "PACK.FPT" : "PACK.DBT");
    }
    std::vector<std::filesystem::path> indexFiles(const std::filesystem::path& folder) const {
        if (cdx())
            return {folder / "PACK.CDX"};
        std::vector<std::filesystem::path> files;
        for (const OrderMade& order : orders)
            files.push_back(folder / (order.tag + ".NTX"));
        return files;
    }
    const OrderMade& order(const std::string& tag) const {
        return *std::ranges::find(orders, tag, &OrderMade::tag);
    }
    std::vector<std::string> tags() const {
        std::vector<std::string> names;
        for (const OrderMade& order : orders)
            names.push_back(order.tag);
        return names;
    }

    // NAME C20, NR N6, INFO M; every third record deleted; memos of one to
    // several blocks; with the orders made.
    void make(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(Table::create(table(folder),
                                  {{"NAME", 'C', 20, 0}, {"NR", 'N', 6, 0}, {"INFO", 'M', 10, 0}}, driver()));
        Status st = Status::success();
        auto t = Table::open(table(folder), OpenOptions{false, false, driver()}, st);
        ASSERT_TRUE(t) << st.message();
        for (int i = 1; i <= kRecords; ++i) {
            ASSERT_TRUE(t->append());
            ASSERT_TRUE(t->fieldPut(1, Value(nameOf(i))));
            ASSERT_TRUE(t->fieldPut(2, Value(i)));
            ASSERT_TRUE(t->fieldPut(3, Value(memoOf(i))));
            if (i % 3 == 0)
                ASSERT_TRUE(t->deleteRecord());
        }
        ASSERT_TRUE(st = createOrders(*t)) << st.message();
        ASSERT_TRUE(t->close());
    }

    // The orders made anew, as the program makes an index that cannot be read.
    Status createOrders(Table& t) const {
        Status st = Status::success();
        for (const OrderMade& o : orders)
            if (!(st = t.createOrder(o.tag, cdx() ? "" : o.tag, o.key, o.condition, o.unique, o.descending)))
                break;
        return st;
    }

    // The table open exclusively with the index files it has.
    std::unique_ptr<Table> openWithOrders(const std::filesystem::path& folder, Status& st) const {
        auto t = Table::open(table(folder), OpenOptions{false, false, driver()}, st);
        if (t && !cdx())
            for (const auto& index : indexFiles(folder))
                if (std::filesystem::exists(index) && !(st = t->setIndex(index)))
                    return nullptr;
        return t;
    }

    TableRead read(const std::filesystem::path& folder) const {
        return readIndependently(table(folder), memoFile(folder), cdx());
    }

    // The record numbers of an order in the order's sequence, as the rows
    // give them: by key, then by record; of equal keys a unique order keeps
    // the first record. Descending, an NTX holds equal keys by record as
    // well, a CDX, which is read backwards, the other way round.
    std::vector<std::uint32_t> expectedOrder(const std::vector<Row>& rows, const OrderMade& order) const {
        std::vector<std::uint32_t> recnos;
        for (std::uint32_t r = 1; r <= rows.size(); ++r)
            if (order.holds(rows[r - 1]))
                recnos.push_back(r);
        const auto key = [&](std::uint32_t r) {
            return order.keyOf(rows[r - 1]);
        };
        std::stable_sort(recnos.begin(), recnos.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        if (order.unique)
            recnos.erase(std::unique(recnos.begin(), recnos.end(),
                                     [&](std::uint32_t a, std::uint32_t b) { return key(a) == key(b); }),
                         recnos.end());
        if (order.descending && cdx())
            std::reverse(recnos.begin(), recnos.end());
        else if (order.descending)
            std::stable_sort(recnos.begin(), recnos.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return key(a) > key(b); });
        return recnos;
    }

    // The record numbers as an independent reader walks the order (Perl's
    // XBase::Index for an NTX file, the reader of cdx_test_support for a
    // CDX tag); empty with a failed walk.
    std::vector<std::uint32_t> walked(const std::filesystem::path& folder, const OrderMade& order) const {
        std::vector<std::uint32_t> recnos;
        if (cdx())
            return cdxtest::readTagRecords(folder / "PACK.CDX", order.tag).value_or(recnos);
        int exitCode = 0;
        const auto entries = tessarin::testing::walkIndex(folder / (order.tag + ".NTX"),
                                                          {order.key == "NR" ? "num" : "char"}, exitCode);
        if (exitCode != 0)
            return recnos;
        for (const auto& entry : entries)
            recnos.push_back(entry.second);
        return recnos;
    }

    // The table open with its orders as the tools open it: a structural CDX
    // with the table, each NTX file of `ntxFiles` attached.
    std::unique_ptr<Table> openAsTheToolsDo(const std::filesystem::path& folder,
                                            const std::vector<std::string>& ntxFiles, bool exclusive) const {
        Status st = Status::success();
        auto t = Table::open(table(folder), OpenOptions{!exclusive, !exclusive, driver()}, st);
        EXPECT_TRUE(t) << st.message();
        if (t && !cdx()) {
            for (const std::string& file : ntxFiles) {
                EXPECT_TRUE(st = t->setIndex(folder / (file + ".NTX"))) << st.message();
            }
        }
        return st ? std::move(t) : nullptr;
    }

    // Each of the orders (those made, and `more` by UPPER(NAME)) is right
    // for the rows, or the engine reads it as damaged when it is used: no
    // order leads to the wrong records. An NTX file whose order reads as
    // damaged keeps the order's definition in its header for the rebuild.
    // Answers whether all are right; they are then what a build anew makes
    // of the records.
    bool ordersRightOrDamaged(const std::filesystem::path& folder, const std::vector<Row>& rows,
                              const std::vector<std::string>& more = {}) const {
        std::vector<OrderMade> made = orders;
        for (const std::string& tag : more)
            made.push_back({tag, "UPPER(NAME)", "", false, false, nameKey});
        bool allRight = true;
        for (const OrderMade& o : made) {
            SCOPED_TRACE("order " + o.tag);
            auto t = openAsTheToolsDo(folder, {o.tag}, false);
            if (!t)
                return false;
            Status used = t->setOrder(o.tag);
            if (used)
                used = t->goTop();
            if (t->orderDamaged()) {
                EXPECT_NE(t->orderDamage().find("beschädigt"), std::string::npos) << t->orderDamage();
                if (!cdx())
                    expectTheDefinitionKept(folder / (o.tag + ".NTX"), o);
                allRight = false;
                continue;
            }
            EXPECT_TRUE(used) << used.message();
            EXPECT_EQ(walked(folder, o), expectedOrder(rows, o)) << "an order leads to the wrong records";
        }
        if (allRight) {
            auto t = openAsTheToolsDo(folder, tags(), false);
            CheckReport report;
            if (t)
                checkOrders(*t, report);
            EXPECT_TRUE(report.ok()) << report.problems.front();
            expectAsBuiltFresh(folder);
        }
        return allRight;
    }

    // An NTX file's header, also one marked for the rebuild, read as another
    // program reads it: it keeps the order's tag name, key, condition and
    // flags.
    static void expectTheDefinitionKept(const std::filesystem::path& ntx, const OrderMade& o) {
        const std::string header = bytesOf(ntx).substr(0, 1024);
        ASSERT_EQ(header.size(), 1024u) << ntx;
        const auto text = [&](std::size_t at, std::size_t size) {
            const std::string field = header.substr(at, size);
            return field.substr(0, field.find('\0'));
        };
        EXPECT_EQ(text(22, 256), o.key);
        EXPECT_EQ(text(282, 256), o.condition);
        EXPECT_EQ(header[278] != 0, o.unique);
        EXPECT_EQ(header[280] != 0, o.descending);
        EXPECT_EQ(text(538, 12), o.tag);
    }

    // Each order made (of `only` where given) against the same order built
    // anew for the records of the table in `folder`: the same definition,
    // and the same keys of the same records in the same sequence. An order
    // marked for its rebuild keeps all of its definition for it; one rebuilt
    // without a part of it would hold other records, or the same in another
    // sequence.
    void expectAsBuiltFresh(const std::filesystem::path& folder, std::vector<std::string> only = {}) const {
        if (only.empty())
            only = tags();
        const auto fresh = dir / "fresh";
        std::filesystem::remove_all(fresh);
        std::filesystem::create_directories(fresh);
        for (const auto& file : {table(folder), memoFile(folder)})
            std::filesystem::copy_file(file, fresh / file.filename());
        {
            Status st = Status::success();
            auto t = Table::open(table(fresh), OpenOptions{false, false, driver()}, st);
            ASSERT_TRUE(t) << st.message();
            ASSERT_TRUE(st = createOrders(*t)) << st.message();
            ASSERT_TRUE(t->close());
        }
        auto now = openAsTheToolsDo(folder, only, false);
        auto built = openAsTheToolsDo(fresh, only, false);
        ASSERT_TRUE(now && built);
        const auto entries = [](IndexOrder& o) {
            std::vector<std::pair<std::string, std::uint32_t>> all;
            for (const KeyEntry& e : o.entries())
                all.emplace_back(e.encodedKey, e.recno);
            return all;
        };
        for (const std::string& tag : only) {
            const OrderMade& o = order(tag);
            SCOPED_TRACE("order " + o.tag + " against the order built anew");
            ASSERT_TRUE(now->setOrder(o.tag) && built->setOrder(o.tag));
            IndexOrder& kept = *now->controllingOrder();
            IndexOrder& anew = *built->controllingOrder();
            const OrderDefinition& a = kept.definition();
            const OrderDefinition& b = anew.definition();
            EXPECT_EQ(a.tagName, b.tagName);
            EXPECT_EQ(a.keyExpression, b.keyExpression);
            EXPECT_EQ(a.forExpression, b.forExpression);
            EXPECT_EQ(a.unique, b.unique);
            EXPECT_EQ(a.descending, b.descending);
            EXPECT_TRUE(entries(kept) == entries(anew)) << "the keys or their records differ";
        }
    }

    // What a reindex (as tessarin-dbf reindex makes it) makes of the orders
    // that work ended at some write left: every order right for the rows.
    void reindexMends(const std::filesystem::path& folder, const std::vector<Row>& rows,
                      const std::vector<std::string>& more = {}) const {
        std::vector<std::string> files = tags();
        files.insert(files.end(), more.begin(), more.end());
        {
            auto t = openAsTheToolsDo(folder, files, true);
            ASSERT_TRUE(t);
            const Status st = t->reindex();
            ASSERT_TRUE(st) << st.message();
            ASSERT_TRUE(t->close());
        }
        EXPECT_TRUE(ordersRightOrDamaged(folder, rows, more)) << "an order reads as damaged after a reindex";
    }

    // Runs `work` on the table open with its orders in a child process,
    // killed before its k-th write for points spread over all of them, and
    // hands what each kill left to `look`. Answers the points.
    std::vector<std::uint64_t>
    endAtEveryWrite(const std::function<Status(Table&)>& work,
                    const std::function<void(const std::filesystem::path&)>& look,
                    const std::function<void(const std::filesystem::path&)>& prepare = {}) {
        std::uint64_t writes = 0;
        {
            const auto whole = dir / "whole";
            copyOriginal(whole);
            if (prepare)
                prepare(whole);
            Status st = Status::success();
            auto t = openWithOrders(whole, st);
            EXPECT_TRUE(t) << st.message();
            if (!t)
                return {};
            const std::uint64_t before = writesMade();
            EXPECT_TRUE(st = work(*t)) << st.message();
            writes = writesMade() - before;
        }
        std::vector<std::uint64_t> cuts;
        constexpr std::uint64_t kCutsAtMost = 24;
        for (std::uint64_t i = 0; i < std::min(writes, kCutsAtMost); ++i)
            cuts.push_back(writes <= kCutsAtMost ? i : i * (writes - 1) / (kCutsAtMost - 1));
        const auto folder = dir / "run";
        for (const std::uint64_t k : cuts) {
            SCOPED_TRACE("killed before write " + std::to_string(k + 1) + " of " + std::to_string(writes));
            copyOriginal(folder);
            if (prepare)
                prepare(folder);
            EXPECT_EQ(workInChild(
                          folder, [k] { killBeforeWrite(k); }, [&](Table& t) { return work(t) ? 0 : 1; }),
                      tessarin::testing::endedBySignal);
            look(folder);
            if (::testing::Test::HasFatalFailure())
                break;
        }
        return cuts;
    }

    // Packs the table in `folder` whole, counting the writes, and looks at
    // what it leaves: the packed records with their memos, orders for them,
    // and the table open here as before the pack.
    void packWhole(const std::filesystem::path& folder, std::uint64_t& writes) {
        copyOriginal(folder);
        namespace fs = std::filesystem;
        const fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
        fs::permissions(table(folder), permissions);
        std::vector<std::uintmax_t> indexSizes;
        for (const auto& index : indexFiles(folder))
            indexSizes.push_back(fs::file_size(index));
        Status st = Status::success();
        auto t = openWithOrders(folder, st);
        ASSERT_TRUE(t) << st.message();
        const std::uint64_t before = writesMade();
        ASSERT_TRUE(t->pack());
        writes = writesMade() - before;
        // The orders are built into the pages of their old trees.
        for (std::size_t i = 0; i < indexSizes.size(); ++i)
            EXPECT_LE(fs::file_size(indexFiles(folder)[i]), indexSizes[i]) << indexFiles(folder)[i];
        EXPECT_EQ(t->recCount(), packed.size());
        ASSERT_TRUE(t->goTo(2));
        EXPECT_EQ(trimmed(t->fieldGet("NAME").text()), nameOf(2));
        EXPECT_EQ(t->fieldGet("INFO").text(), memoOf(2));

        // The packed table is the one open here, held exclusively as before:
        // another open here is refused, and another process finds the write
        // lock on the byte that an exclusive open holds.
        Status second = Status::success();
        EXPECT_FALSE(Table::open(table(folder), OpenOptions{true, true, driver()}, second));
        const pid_t other = ::fork();
        if (other == 0) {
            const int fd = ::open(table(folder).c_str(), O_RDONLY | O_CLOEXEC);
            struct flock probe {};
            probe.l_type = F_RDLCK;
            probe.l_whence = SEEK_SET;
            probe.l_start = 0x7FFFFFFF;
            probe.l_len = 1;
            ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_WRLCK ? 0 : 1);
        }
        EXPECT_EQ(tessarin::testing::exitStatusOf(other), 0) << "the packed table is not held exclusively";

        // What is written after the pack goes into the packed file.
        ASSERT_TRUE(t->appendRecord({{1, Value("Danach")}, {2, Value(9999)}}));
        ASSERT_TRUE(t->fieldPut("INFO", Value("Memo danach")));
        ASSERT_TRUE(t->close());
        EXPECT_EQ(namesIn(folder), namesIn(dir / "original")) << "a file was left beside the table";
        EXPECT_EQ(fs::status(table(folder)).permissions(), permissions);

        const TableRead after = read(folder);
        EXPECT_TRUE(after.whole) << after.problem;
        std::vector<Row> expected = packed;
        expected.push_back(Row{false, "Danach", "9999", "Memo danach"});
        EXPECT_TRUE(after.rows == expected);
        EXPECT_TRUE(ordersRightOrDamaged(folder, after.rows))
            << "an order reads as damaged after a whole pack";
    }

    // Packs the table in `folder` in a child process, after `prepare` there,
    // and answers how the child ended: 0 packed, 1 the pack failed saying
    // why (the cause named as given), 3 it failed otherwise.
    int packInChild(const std::filesystem::path& folder, const std::function<void()>& prepare,
                    std::string_view cause = {}) const {
        return workInChild(folder, prepare, [&](Table& t) {
            const Status st = t.pack();
            if (st)
                return 0;
            std::fprintf(stderr, "%s\n", st.message().c_str());
            const bool told = st.message().find("kann nicht gepackt werden") != std::string::npos &&
                              st.message().find(cause) != std::string::npos;
            return told ? 1 : 3;
        });
    }

    // Runs `work` on the table in `folder` open with its orders, in a child
    // process, after `prepare` there, and answers how the child ended: the
    // code `work` answers, 2 where the table did not open.
    int workInChild(const std::filesystem::path& folder, const std::function<void()>& prepare,
                    const std::function<int(Table&)>& work) const {
        const pid_t child = ::fork();
        if (child == 0) {
            Status st = Status::success();
            auto t = openWithOrders(folder, st);
            if (!t)
                ::_exit(2);
            prepare();
            ::_exit(work(*t));
        }
        return tessarin::testing::exitStatusOf(child);
    }

    void SetUp() override {
        ASSERT_TRUE(tessarin::testing::indexWalkerAvailable())
            << "Perl's XBase::Index (Debian's libdbd-xbase-perl, installed by scripts/setup) is missing";
        make(dir / "original");
        const TableRead before = read(dir / "original");
        ASSERT_TRUE(before.whole) << before.problem;
        ASSERT_EQ(before.rows.size(), std::size_t(kRecords));
        original = before.rows;
        for (int i = 1; i <= kRecords; ++i) {
            ASSERT_EQ(original[i - 1].memo, memoOf(i));
            if (i % 3 != 0)
                packed.push_back(original[i - 1]);
        }
    }

    void copyOriginal(const std::filesystem::path& to) const {
        std::filesystem::remove_all(to);
        std::filesystem::copy(dir / "original", to);
    }

    const std::vector<OrderMade> orders = ordersMade(GetParam().flagged);
    TempFolder dir;
    std::vector<Row> original; // every record, the deleted ones too
    std::vector<Row> packed;   // the records that are not deleted
};

// The work ended at any write, on plain orders and on orders with a FOR
// condition, unique keys and a descending sequence.
class PackEnded : public Pack {};

TEST_P(PackEnded, EndedAtAnyWriteLeavesTheTableAsItWasOrPackedNeverARecordTwice) {
    std::uint64_t writes = 0;
    packWhole(dir / "whole", writes);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(writes, 3u);
    std::vector<std::uint64_t> cuts;
    constexpr std::uint64_t kCutsAtMost = 48;
    for (std::uint64_t i = 0; i < std::min(writes, kCutsAtMost); ++i)
        cuts.push_back(writes <= kCutsAtMost ? i : i * (writes - 1) / (kCutsAtMost - 1));

    const std::string originalTable = bytesOf(table(dir / "original"));
    const std::string originalMemo = bytesOf(memoFile(dir / "original"));
    int asItWas = 0, packedWhole = 0, ordersRight = 0;
    const auto folder = dir / "run";
    for (const std::uint64_t k : cuts) {
        SCOPED_TRACE("killed before write " + std::to_string(k + 1) + " of " + std::to_string(writes));
        copyOriginal(folder);
        ASSERT_EQ(packInChild(folder, [k] { killBeforeWrite(k); }), tessarin::testing::endedBySignal);

        EXPECT_EQ(namesIn(folder), namesIn(dir / "original")) << "a file was left beside the table";
        EXPECT_TRUE(bytesOf(memoFile(folder)) == originalMemo) << "the memo file was written";
        const TableRead now = read(folder);
        EXPECT_TRUE(now.whole) << "the header does not count the records the file holds: " << now.problem;
        if (bytesOf(table(folder)) == originalTable) {
            ++asItWas;
        } else {
            EXPECT_TRUE(now.rows == packed)
                << "neither the table as it was nor packed: " << now.rows.size() << " records";
            ++packedWhole;
        }
        if (ordersRightOrDamaged(folder, now.rows)) {
            ++ordersRight;
            continue;
        }
        reindexMends(folder, now.rows);
        ASSERT_FALSE(HasFatalFailure());
    }
    // The cuts met both sides of the swap, and orders both ways.
    EXPECT_GT(asItWas, 0);
    EXPECT_GT(packedWhole, 0);
    EXPECT_GT(ordersRight, 0);
    EXPECT_LT(ordersRight, int(cuts.size()));
}

TEST_P(PackEnded, AReindexOrANewOrderEndedAtAnyWriteLeavesOrdersThatAReindexMends) {
    // The orders built anew, the existing ones made again (as the program
    // makes an index that cannot be read), and an order added.
    const struct {
        const char* what;
        std::function<Status(Table&)> work;
        std::vector<std::string> added;
    } cases[] = {
        {"reindex", [](Table& t) { return t.reindex(); }, {}},
        {"orders made again", [this](Table& t) { return createOrders(t); }, {}},
        {"a new order",
         [this](Table& t) { return t.createOrder("NEU", cdx() ? "" : "NEU", "UPPER(NAME)"); },
         {"NEU"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int right = 0, mended = 0;
        const auto cuts = endAtEveryWrite(c.work, [&](const std::filesystem::path& folder) {
            EXPECT_EQ(namesIn(folder).size() - (std::filesystem::exists(folder / "NEU.NTX") ? 1 : 0),
                      namesIn(dir / "original").size())
                << "a file was left beside the table";
            // An added NTX file that the kill left is the order's, to mend;
            // a tag the kill kept from the CDX file is none.
            std::vector<std::string> tags;
            if (auto t = openAsTheToolsDo(folder, {}, false))
                tags = t->orderNames();
            std::vector<std::string> added;
            for (const std::string& order : c.added)
                if (cdx() ? std::ranges::count(tags, order) > 0
                          : std::filesystem::exists(folder / (order + ".NTX")))
                    added.push_back(order);
            if (ordersRightOrDamaged(folder, original, added)) {
                ++right;
                return;
            }
            ++mended;
            reindexMends(folder, original, added);
        });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(cuts.size(), 1u);
        EXPECT_GT(right + mended, 0);
    }
}

TEST_P(PackEnded, OrdersMadeWhereTheirIndexFilesWereDeletedEndedAtAnyWriteLeaveNothingOrWhatAReindexMends) {
    // As the tables make them after the reorganisation deleted them: no
    // file is left that holds no order, and every order one holds is
    // right after a reindex.
    int nothing = 0, mended = 0;
    const auto cuts = endAtEveryWrite(
        [this](Table& t) { return createOrders(t); },
        [&](const std::filesystem::path& folder) {
            std::vector<std::string> files;
            for (const auto& index : indexFiles(folder))
                if (std::filesystem::exists(index))
                    files.push_back(index.stem().string());
            auto t = openAsTheToolsDo(folder, cdx() ? std::vector<std::string>{} : files, true);
            ASSERT_TRUE(t);
            const std::vector<std::string> tags = t->orderNames();
            if (tags.empty()) {
                EXPECT_TRUE(files.empty()) << "an index file without an order was left";
                ++nothing;
                return;
            }
            Status st = t->reindex();
            ASSERT_TRUE(st) << st.message();
            ASSERT_TRUE(t->close());
            for (const std::string& tag : tags)
                EXPECT_EQ(walked(folder, order(tag)), expectedOrder(original, order(tag))) << tag;
            expectAsBuiltFresh(folder, tags);
            ++mended;
        },
        [this](const std::filesystem::path& folder) {
            for (const auto& index : indexFiles(folder))
                std::filesystem::remove(index);
        });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(nothing, 0);
    EXPECT_GT(mended, 0);
    EXPECT_GT(cuts.size(), 2u);
}

TEST_P(PackEnded, FailingAfterItMarkedTheOrdersBuildsThemAgainForTheRecordsAsTheyAre) {
    // Another program puts a copy of the table in its place before the
    // pack's k-th write, for every k: a pack that finds it there before its
    // swap fails, also one that had marked its orders for the rebuild by
    // then; those it builds again for the records, not left to read as
    // damaged.
    std::uint64_t writes = 0;
    packWhole(dir / "whole", writes);
    ASSERT_FALSE(HasFatalFailure());
    const auto folder = dir / "run";
    int failedAfterMarking = 0;
    for (std::uint64_t k = 0; k < writes; ++k) {
        SCOPED_TRACE("the table replaced before write " + std::to_string(k + 1) + " of " +
                     std::to_string(writes));
        copyOriginal(folder);
        std::map<std::string, std::string> indexes;
        for (const auto& index : indexFiles(folder))
            indexes[index.string()] = bytesOf(index);
        Status st = Status::success();
        auto t = openWithOrders(folder, st);
        ASSERT_TRUE(t) << st.message();
        runBeforeWrite(k, [&] {
            std::filesystem::copy_file(table(dir / "original"), folder / "copy");
            std::filesystem::rename(folder / "copy", table(folder));
        });
        st = t->pack();
        ASSERT_TRUE(t->close());
        if (st)
            continue; // swapped before the other program came
        EXPECT_NE(st.message().find("von einem anderen Programm"), std::string::npos) << st.message();
        bool marked = false;
        for (const auto& [index, bytes] : indexes)
            marked = marked || bytesOf(index) != bytes;
        failedAfterMarking += marked ? 1 : 0;
        EXPECT_TRUE(ordersRightOrDamaged(folder, original)) << "a failed pack left an order damaged";
    }
    EXPECT_GT(failedAfterMarking, 0) << "no pack failed after it marked the orders";
}

TEST_P(Pack, RemovesTheFilesThatPacksEndedBeforeTheirSwapLeftButNotThoseOfARunningProcess) {
    const auto folder = dir / "run";
    copyOriginal(folder);
    // A process that has ended, and one that runs until the test ends it.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(tessarin::testing::exitStatusOf(ended), 0);
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t running = ::fork();
    if (running == 0) {
        ::close(hold[1]);
        char byte;
        (void)::read(hold[0], &byte, 1);
        ::_exit(0);
    }
    ::close(hold[0]);
    const std::string tableName = this->table(folder).filename().string();
    const std::string left = tableName + ".tmp" + std::to_string(ended);
    const std::set<std::string> kept{tableName + ".tmp" + std::to_string(running),
                                     "OTHER.DBF.tmp" + std::to_string(ended),
                                     tableName + ".tmpx" + std::to_string(ended)};
    for (const std::string& name : kept)
        std::ofstream(folder / name) << "a file of another";
    std::ofstream(folder / left) << bytesOf(table(folder)).substr(0, 1000); // what a kill left
    Status st = Status::success();
    auto t = openWithOrders(folder, st);
    ASSERT_TRUE(t) << st.message();
    EXPECT_TRUE(st = t->pack()) << st.message();
    ASSERT_TRUE(t->close());
    ::close(hold[1]);
    EXPECT_EQ(tessarin::testing::exitStatusOf(running), 0);
    std::set<std::string> expected = namesIn(dir / "original");
    expected.insert(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(folder), expected);
}

TEST_P(Pack, AnOrderMarkedForItsRebuildTakesNoKeysAndLeavesTheOthersWorkingUntilAReindexBuildsIt) {
    const auto folder = dir / "run";
    copyOriginal(folder);
    // The order NAME as an ended rebuild leaves it: its key kept, no tree.
    std::uint32_t header = 0;
    if (cdx()) {
        Status st = Status::success();
        auto file = CdxIndexFile::open(folder / "PACK.CDX", st);
        ASSERT_TRUE(file) << st.message();
        header = file->findOrder("NAME")->headerOffset();
    }
    {
        std::fstream f(cdx() ? folder / "PACK.CDX" : folder / "NAME.NTX",
                       std::ios::in | std::ios::out | std::ios::binary);
        const std::string zero(4, '\0');
        f.seekp(header + (cdx() ? 0 : 4));
        f.write(zero.data(), 4); // the root
        f.seekp(0);
        f.write(zero.data(), cdx() ? 0 : 2); // the NTX signature
    }
    Status st = Status::success();
    auto t = openWithOrders(folder, st);
    ASSERT_TRUE(t) << st.message();
    ASSERT_TRUE(st = t->appendRecord({{1, Value("Anhang")}, {2, Value(9998)}})) << st.message();
    ASSERT_TRUE(st = t->goTo(5)) << st.message();
    ASSERT_TRUE(st = t->fieldPut("NAME", Value("Anders"))) << st.message();
    ASSERT_TRUE(st = t->setOrder("NR"));
    EXPECT_TRUE(t->seek(Value(9998)));
    EXPECT_EQ(t->recNo(), std::uint32_t(kRecords + 1));
    ASSERT_TRUE(st = t->setOrder("NAME"));
    EXPECT_FALSE(t->goTop());
    EXPECT_TRUE(t->orderDamaged());
    ASSERT_TRUE(t->close());
    std::vector<Row> rows = original;
    rows[4].name = "Anders";
    rows.push_back(Row{false, "Anhang", "9998", ""});
    // Only NR took the keys; the check reports NAME.
    EXPECT_EQ(walked(folder, order("NR")), expectedOrder(rows, order("NR")));
    EXPECT_FALSE(ordersRightOrDamaged(folder, rows));
    reindexMends(folder, rows);
}

// From now on the system grants this process no lease on a file, as a file
// system without leases (a network one) grants none.
void refuseLeases() {
    refuseCalls(__NR_fcntl, 1, F_SETLEASE, true, EINVAL);
}

// A process that holds a file open, with the share lock an open of the
// engine takes or without any lock, until the test lets it end; from a PID
// namespace of its own where asked.
class Holder {
public:
    enum class Made { Holding, Failed, NoNamespace };

    Holder(const std::filesystem::path& file, bool shareLock, bool ownPidNamespace) {
        int ready[2];
        int end[2];
        if (::pipe(ready) != 0 || ::pipe(end) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(end[1]);
            char made = 'h';
            if (ownPidNamespace && ::unshare(CLONE_NEWPID) != 0 &&
                ::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)
                made = 'n';
            // The first process made after unshare() is the namespace's own.
            if (made == 'h' && ownPidNamespace && ::fork() != 0)
                ::_exit(::wait(nullptr) > 0 ? 0 : 1);
            const int fd = made == 'h' ? ::open(file.c_str(), O_RDWR) : -1;
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0x7FFFFFFF;
            lock.l_len = 1;
            if (made == 'h' && (fd < 0 || (shareLock && ::fcntl(fd, F_SETLK, &lock) != 0)))
                made = 'f';
            (void)!::write(ready[1], &made, 1);
            (void)!::read(end[0], &made, 1); // until the test closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(end[0]);
        end_ = end[1];
        char made = 'f';
        (void)!::read(ready[0], &made, 1);
        ::close(ready[0]);
        made_ = made == 'h' ? Made::Holding : made == 'n' ? Made::NoNamespace : Made::Failed;
    }
    ~Holder() { (void)finish(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    Made made() const { return made_; }
    // Lets it end; its exit status.
    int finish() {
        if (pid_ <= 0)
            return 1;
        ::close(end_);
        const int status = tessarin::testing::exitStatusOf(pid_);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int end_ = -1;
    Made made_ = Made::Failed;
};

TEST_P(Pack, WhereFilesWithoutANameAreRefusedAPackEndedWhileWritingLeavesAFileTheNextPackRemoves) {
    const auto folder = dir / "run";
    std::uint64_t writes = 0;
    packWhole(dir / "whole", writes);
    ASSERT_FALSE(HasFatalFailure());
    int leftBehind = 0;
    for (const std::uint64_t k : {std::uint64_t(1), writes / 4}) {
        SCOPED_TRACE("killed before write " + std::to_string(k + 1));
        copyOriginal(folder);
        const std::string table = bytesOf(this->table(folder));
        const std::set<std::string> before = namesIn(folder);
        ASSERT_EQ(packInChild(folder,
                              [k] {
                                  refuseFilesWithoutName();
                                  killBeforeWrite(k);
                              }),
                  tessarin::testing::endedBySignal);
        EXPECT_TRUE(bytesOf(this->table(folder)) == table) << "the table was written";
        leftBehind += namesIn(folder).size() > before.size() ? 1 : 0;
        Status st = Status::success();
        auto t = openWithOrders(folder, st);
        ASSERT_TRUE(t) << st.message();
        ASSERT_TRUE(st = t->pack()) << st.message();
        ASSERT_TRUE(t->close());
        EXPECT_EQ(namesIn(folder), before) << "the file the ended pack left is still there";
        EXPECT_TRUE(read(folder).rows == packed);
    }
    EXPECT_EQ(leftBehind, 2) << "the ended packs left no file beside the table";
}

TEST_P(Pack, RefusedByAFolderAtTheNameOfItsNewFileSaysSoAndLeavesTheTableAsItWas) {
    const auto folder = dir / "run";
    for (const bool withoutName : {true, false}) {
        SCOPED_TRACE(withoutName ? "the file is made without a name" : "the file is made under its name");
        copyOriginal(folder);
        const std::string table = bytesOf(this->table(folder));
        const auto inTheWay = [&] {
            return this->table(folder).string() + ".tmp" + std::to_string(::getpid());
        };
        const int ended = workInChild(
            folder,
            [&] {
                std::filesystem::create_directory(inTheWay());
                if (!withoutName)
                    refuseFilesWithoutName();
            },
            [&](Table& t) {
                const Status st = t.pack();
                std::fprintf(stderr, "%s\n", st.message().c_str());
                return !st && st.message().find("kann nicht gepackt werden") != std::string::npos &&
                               st.message().find("an ihrer Stelle steht der Ordner " + inTheWay()) !=
                                   std::string::npos
                           ? 0
                           : 1;
            });
        EXPECT_EQ(ended, 0) << "the pack did not say which folder is in the way";
        EXPECT_TRUE(bytesOf(this->table(folder)) == table) << "the table was written";
    }
}

// A file an ended pack left that another process holds open stays: held
// with the share lock, or without any lock, which only the system's count of
// open descriptors shows, also for a process of another PID namespace. Where
// the file system grants no lease, the share lock is what the pack sees.
TEST_P(Pack, KeepsAFileAnEndedPackLeftThatAnotherProcessHoldsOpen) {
    const struct {
        const char* what;
        bool shareLock;
        bool leases;
        bool ownPidNamespace;
        bool kept;
    } cases[] = {
        {"held with the share lock", true, true, false, true},
        {"held without a lock", false, true, false, true},
        {"held with the share lock, no leases", true, false, false, true},
        {"held without a lock, no leases", false, false, false, false},
        {"held without a lock from another PID namespace", false, true, true, true},
    };
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(tessarin::testing::exitStatusOf(ended), 0);
    const auto folder = dir / "run";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        copyOriginal(folder);
        const auto left = folder / (table(folder).filename().string() + ".tmp" + std::to_string(ended));
        std::ofstream(left) << bytesOf(table(folder)).substr(0, 1000); // what a kill left
        Holder holder(left, c.shareLock, c.ownPidNamespace);
        if (holder.made() == Holder::Made::NoNamespace)
            GTEST_SKIP() << "no PID namespace can be made here (neither as root nor in a user namespace)";
        ASSERT_EQ(holder.made(), Holder::Made::Holding);
        EXPECT_EQ(packInChild(folder, c.leases ? std::function<void()>([] {}) : refuseLeases), 0);
        EXPECT_EQ(std::filesystem::exists(left), c.kept);
        EXPECT_EQ(holder.finish(), 0);
        EXPECT_TRUE(read(folder).rows == packed);
    }
}

// Where files without a name are refused, the pack's new file has its name
// while it is written, and holds the share lock meanwhile: another process's
// look for leftovers, to which the pack's process number means nothing
// (another PID namespace) and which gets no lease, leaves it.
TEST_P(Pack, TheFileAPackWritesUnderItsNameIsNoLeftoverToAnotherProcess) {
    constexpr int kNoNamespace = 77;
    const auto folder = dir / "run";
    copyOriginal(folder);
    const auto lookForLeftovers = [&] {
        const pid_t observer = ::fork();
        if (observer == 0) {
            if (::unshare(CLONE_NEWPID) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)
                ::_exit(kNoNamespace);
            const pid_t inside = ::fork();
            if (inside == 0) {
                refuseLeases();
                ReplacementFile::removeLeftBeside(table(folder));
                ::_exit(0);
            }
            ::_exit(tessarin::testing::exitStatusOf(inside));
        }
        if (tessarin::testing::exitStatusOf(observer) == kNoNamespace)
            ::_exit(kNoNamespace);
    };
    const int ended = packInChild(folder, [&] {
        refuseFilesWithoutName();
        runBeforeWrite(1, lookForLeftovers); // the new file is being written
    });
    if (ended == kNoNamespace)
        GTEST_SKIP() << "no PID namespace can be made here (neither as root nor in a user namespace)";
    EXPECT_EQ(ended, 0) << "the pack's new file was taken for a leftover";
    EXPECT_EQ(namesIn(folder), namesIn(dir / "original"));
    EXPECT_TRUE(read(folder).rows == packed);
}

TEST_P(Pack, WithoutRoomForTheNewFileLeavesTheTableAndItsOrdersAsTheyWere) {
    const auto folder = dir / "run";
    copyOriginal(folder);
    std::map<std::string, std::string> before;
    for (const auto& name : namesIn(folder))
        before[name] = bytesOf(folder / name);
    const auto withLittleRoom = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        // Room for the header and a few records of the new file.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    ASSERT_EQ(packInChild(folder, withLittleRoom, "größer, als erlaubt"), 1);
    EXPECT_EQ(namesIn(folder), namesIn(dir / "original"));
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(bytesOf(folder / name) == bytes) << name << " was changed";
}

// Limits on the size of the process's files that leave room for the new
// table but not for every write into an index file larger than it (a CDX
// marks and builds its tags where they lie): the pack ends packed or refused
// with its cause, never killed, and the memo file is not written. Refused,
// the table is as it was (and a CDX file too, refused before it is written),
// and each order leads to the right records or is reported damaged.
TEST_P(Pack, UnderAFileSizeLimitBelowAnIndexFileEndsPackedOrRefusedWithTheTableAsItWas) {
    // Ten records left, so that the packed table is far smaller than the
    // index files of every record.
    const auto few = dir / "few";
    copyOriginal(few);
    {
        Status st = Status::success();
        auto t = openWithOrders(few, st);
        ASSERT_TRUE(t) << st.message();
        for (std::uint32_t r = 11; r <= std::uint32_t(kRecords); ++r)
            ASSERT_TRUE(t->goTo(r) && t->deleteRecord());
        ASSERT_TRUE(t->close());
    }
    std::vector<Row> packedFew;
    for (std::size_t i = 0; i < 10; ++i)
        if (!original[i].deleted)
            packedFew.push_back(original[i]);
    const std::string table = bytesOf(this->table(few));
    const std::string memo = bytesOf(memoFile(few));
    std::uint64_t largestIndex = 0;
    for (const auto& file : indexFiles(few))
        largestIndex = std::max<std::uint64_t>(largestIndex, std::filesystem::file_size(file));
    constexpr std::uint64_t kPackedAtMost = 4096;
    ASSERT_LT(kPackedAtMost, largestIndex);
    const auto folder = dir / "run";
    for (std::uint64_t limit = kPackedAtMost; limit < largestIndex;
         limit += (largestIndex - kPackedAtMost) / 8 + 1) {
        SCOPED_TRACE("files up to " + std::to_string(limit) + " bytes");
        std::filesystem::remove_all(folder);
        std::filesystem::copy(few, folder);
        const auto underTheLimit = [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &small);
        };
        // 0: packed; 1: refused, naming the cause; 3: packed, but an order
        // could not be built again and stays marked as damaged.
        const int ended = packInChild(folder, underTheLimit, "größer, als erlaubt");
        ASSERT_TRUE(ended == 0 || ended == 1 || ended == 3) << "the pack ended with " << ended;
        EXPECT_EQ(namesIn(folder), namesIn(few));
        EXPECT_TRUE(bytesOf(memoFile(folder)) == memo) << "the memo file was written";
        const TableRead now = read(folder);
        ASSERT_TRUE(now.whole) << now.problem;
        if (ended == 1) {
            EXPECT_TRUE(bytesOf(this->table(folder)) == table) << "a refused pack changed the table";
            if (cdx()) // refused before its first write
                for (const auto& file : indexFiles(folder))
                    EXPECT_TRUE(bytesOf(file) == bytesOf(few / file.filename())) << file << " was changed";
        } else
            EXPECT_TRUE(now.rows == packedFew) << now.rows.size() << " records after the pack";
        (void)ordersRightOrDamaged(folder, now.rows); // fails the test where an order leads astray
    }
}

TEST_P(Pack, DoesNotReplaceATableAnotherProgramChangedUnderIt) {
    // Outside the locks: another file put in the table's place, or the
    // table cut short. The pack writes over neither.
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> change;
        const char* said;
    } cases[] = {
        {"replaced",
         [](const std::filesystem::path& dbf) {
             std::filesystem::copy_file(dbf, dbf.string() + ".new");
             std::filesystem::rename(dbf.string() + ".new", dbf);
         },
         "von einem anderen Programm"},
        {"cut short",
         [](const std::filesystem::path& dbf) {
             std::filesystem::resize_file(dbf, std::filesystem::file_size(dbf) - 100);
         },
         "kann nicht gelesen werden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = dir / "run";
        copyOriginal(folder);
        Status st = Status::success();
        auto t = openWithOrders(folder, st);
        ASSERT_TRUE(t) << st.message();
        c.change(table(folder));
        std::map<std::string, std::string> before;
        for (const auto& name : namesIn(folder))
            before[name] = bytesOf(folder / name);
        st = t->pack();
        EXPECT_FALSE(st);
        EXPECT_NE(st.message().find("kann nicht gepackt werden"), std::string::npos) << st.message();
        EXPECT_NE(st.message().find(c.said), std::string::npos) << st.message();
        t.reset();
        EXPECT_EQ(namesIn(folder), namesIn(dir / "original"));
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(bytesOf(folder / name) == bytes) << name << " was written";
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Pack, ::testing::Values(Packed{"DBFNTX"}, Packed{"DBFCDX"}), nameOfPacked);
INSTANTIATE_TEST_SUITE_P(Drivers, PackEnded,
                         ::testing::Values(Packed{"DBFNTX"}, Packed{"DBFCDX"}, Packed{"DBFNTX", true},
                                           Packed{"DBFCDX", true}),
                         nameOfPacked);

} // namespace
} // namespace tessarin::xbase
