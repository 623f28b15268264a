#include "core/cp1252.h"
#include "core/xdate.h"
#include "support/changed_index_byte.h"
#include "support/stale_index_entry.h"
#include "support/temp_folder.h"
#include "xbase/cdx_bytes.h"
#include "xbase/cdx_index_file.h"
#include "xbase/index_drivers.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

namespace tessarin::xbase {
namespace {

using tessarin::testing::ChangedIndexByte;
using tessarin::testing::plantIndexEntry;
using tessarin::testing::removeIndexEntry;
using tessarin::testing::TempFolder;

// Appends a record (NAME C10, NR N4) to the file as a writer killed before
// its keys went in leaves it: the record and the header's count, no keys.
void appendWithoutKeys(const std::filesystem::path& dbf, const std::string& name, int nr) {
    std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char head[12] = {};
    f.read(reinterpret_cast<char*>(head), sizeof head);
    const std::uint32_t count = head[4] | (head[5] << 8) | (head[6] << 16) | (std::uint32_t(head[7]) << 24);
    const std::uint32_t headerLength = head[8] | (head[9] << 8);
    const std::uint32_t recordLength = head[10] | (head[11] << 8);
    char number[8];
    std::snprintf(number, sizeof number, "%4d", nr);
    std::string record = " " + name;
    record.resize(11, ' ');
    record += number;
    ASSERT_EQ(record.size(), recordLength);
    f.seekp(std::streamoff(headerLength) + std::streamoff(count) * recordLength);
    f.write(record.data(), std::streamsize(record.size()));
    f.put('\x1A');
    const std::uint32_t more = count + 1;
    const char counted[4] = {char(more), char(more >> 8), char(more >> 16), char(more >> 24)};
    f.seekp(4);
    f.write(counted, 4);
}

class TableOrderTest : public ::testing::TestWithParam<std::string> {
protected:
    std::string driver() const { return GetParam(); }
    bool cdx() const { return driver() == "DBFCDX"; }

    std::unique_ptr<Table> open(const std::filesystem::path& p, bool shared = false) {
        Status st = Status::success();
        auto t = Table::open(p, OpenOptions{shared, false, driver()}, st);
        EXPECT_TRUE(t) << st.message();
        return t;
    }

    // NAME C10, NR N4; names given in this order.
    std::unique_ptr<Table> makeNames(const std::vector<std::pair<std::string, int>>& rows) {
        EXPECT_TRUE(Table::create(dir / "NAMES", {{"NAME", 'C', 10, 0}, {"NR", 'N', 4, 0}}, driver()));
        auto t = open(dir / "NAMES");
        for (const auto& [name, nr] : rows) {
            EXPECT_TRUE(t->append());
            EXPECT_TRUE(t->fieldPut(1, Value(name)));
            EXPECT_TRUE(t->fieldPut(2, Value(nr)));
        }
        return t;
    }

    // For each way another program may cut the index short or put another
    // file in its place, outside the locks and leaving its first bytes as
    // they were: NAMES with `count` rows and its order made afresh, opened
    // shared with its index, then handed to the case with the change.
    using Rows = std::vector<std::pair<std::string, int>>;
    using CutCase = std::function<void(Table& holder, const std::function<void()>& change, const Rows& rows,
                                       const std::filesystem::path& indexFile)>;
    void eachCutOrReplacement(int count, const CutCase& run) {
        Rows rows;
        for (int i = 0; i < count; ++i)
            rows.emplace_back("name" + std::to_string(100000 + i), i);
        const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
        const std::filesystem::path aside = dir / "ASIDE.BIN";
        const std::function<void()> changes[] = {
            [&] { std::filesystem::resize_file(indexFile, 100); },
            [&] {
                std::filesystem::copy_file(indexFile, aside);
                std::filesystem::rename(aside, indexFile);
            },
        };
        for (const auto& change : changes) {
            std::filesystem::remove(dir / "NAMES.DBF");
            std::filesystem::remove(indexFile);
            {
                auto t = makeNames(rows);
                ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
            }
            auto holder = open(dir / "NAMES", true);
            if (!cdx()) {
                ASSERT_TRUE(holder->setIndex(indexFile));
            }
            run(*holder, change, rows, indexFile);
        }
    }

    static std::vector<std::uint32_t> walk(Table& t) {
        std::vector<std::uint32_t> order;
        for (Status st = t.goTop(); st && !t.eof(); st = t.skip())
            order.push_back(t.recNo());
        return order;
    }

    // The records of (key, record) entries in the order an order walks them.
    std::vector<std::uint32_t> walked(std::vector<std::pair<std::string, std::uint32_t>> entries, bool unique,
                                      bool descending) const {
        std::sort(entries.begin(), entries.end());
        if (unique)
            entries.erase(std::unique(entries.begin(), entries.end(),
                                      [](const auto& a, const auto& b) { return a.first == b.first; }),
                          entries.end());
        if (descending && cdx())
            std::reverse(entries.begin(), entries.end()); // stored ascending, walked backwards
        else if (descending)
            std::stable_sort(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::uint32_t> records;
        for (const auto& entry : entries)
            records.push_back(entry.second);
        return records;
    }

    // Where a walk over the whole order begins: the first walks forwards,
    // the others backwards.
    enum class WalkFrom { Top, Bottom, EndOfFile };
    static constexpr WalkFrom kWalkStarts[] = {WalkFrom::Top, WalkFrom::Bottom, WalkFrom::EndOfFile};
    static std::string nameOf(WalkFrom from) {
        return from == WalkFrom::Top      ? "from the top"
               : from == WalkFrom::Bottom ? "from the bottom"
                                          : "back from the end of the file";
    }
    static int directionOf(WalkFrom from) { return from == WalkFrom::Top ? +1 : -1; }
    static Status beginWalk(Table& t, WalkFrom from) {
        switch (from) {
        case WalkFrom::Top:
            return t.goTop();
        case WalkFrom::Bottom:
            return t.goBottom();
        case WalkFrom::EndOfFile:
            break;
        }
        Status st = t.goTo(t.recCount() + 1);
        return st ? t.skip(-1) : st;
    }

    // A walk over a damaged order: it ends with an error naming the index
    // file, having shown no record twice.
    static void expectWalkEndsDamaged(Table& t, WalkFrom from, const std::filesystem::path& indexFile) {
        std::vector<std::uint32_t> visited;
        Status st = beginWalk(t, from);
        for (std::uint32_t guard = 0; st && !t.eof() && !t.bof() && guard < 2 * t.recCount() + 10; ++guard) {
            visited.push_back(t.recNo());
            st = t.skip(directionOf(from));
        }
        EXPECT_FALSE(st);
        EXPECT_NE(st.message().find(indexFile.filename().string()), std::string::npos) << st.message();
        EXPECT_NE(st.message().find("beschädigt"), std::string::npos) << st.message();
        EXPECT_TRUE(t.orderDamaged());
        std::sort(visited.begin(), visited.end());
        EXPECT_EQ(std::adjacent_find(visited.begin(), visited.end()), visited.end()) << "a record came twice";
        EXPECT_LE(visited.size(), t.recCount());
    }

    // The same for NAMES with the index file, opened exclusively and shared,
    // walked from each start; the message says `told` of the record.
    void expectEveryWalkEndsDamaged(const std::filesystem::path& indexFile, const std::string& told = "",
                                    const std::vector<WalkFrom>& starts = {std::begin(kWalkStarts),
                                                                           std::end(kWalkStarts)}) {
        for (const bool shared : {false, true}) {
            for (const WalkFrom from : starts) {
                SCOPED_TRACE(std::string(shared ? "shared, " : "exclusive, ") + nameOf(from));
                auto damaged = open(dir / "NAMES", shared);
                if (!cdx()) {
                    ASSERT_TRUE(damaged->setIndex(indexFile));
                }
                expectWalkEndsDamaged(*damaged, from, indexFile);
                EXPECT_NE(damaged->orderDamage().find(told), std::string::npos) << damaged->orderDamage();
            }
        }
    }

    static std::vector<std::uint32_t> walkBack(Table& t) {
        std::vector<std::uint32_t> order;
        for (Status st = t.goBottom(); st && !t.bof() && !t.eof(); st = t.skip(-1))
            order.push_back(t.recNo());
        return order;
    }

    TempFolder dir;
};

TEST_P(TableOrderTest, CreatedOrdersNavigateSeekAndStayInStep) {
    auto t = makeNames({{"delta", 4}, {"Alpha", 10}, {"charlie", 9}, {"bravo", 2}});
    ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    ASSERT_TRUE(t->createOrder("NR", cdx() ? "" : "NR", "STR(NR)"));
    EXPECT_EQ(t->orderName(), "NR");
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{4, 1, 3, 2})); // "   2" < "   4" < "   9" < "  10"
    ASSERT_TRUE(t->setOrder("name"));
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 4, 3, 1}));
    EXPECT_EQ(walkBack(*t), (std::vector<std::uint32_t>{1, 3, 4, 2}));
    EXPECT_FALSE(t->setOrder("NOSUCH"));
    EXPECT_EQ(t->orderName(), "NAME");

    EXPECT_TRUE(t->seek(Value("CH")));
    EXPECT_EQ(t->recNo(), 3u);
    EXPECT_TRUE(t->found());
    EXPECT_FALSE(t->seek(Value("BX")));
    EXPECT_TRUE(t->eof());
    EXPECT_FALSE(t->seek(Value("BX"), true));
    EXPECT_EQ(t->recNo(), 3u); // soft seek: the next key
    ASSERT_TRUE(t->skip(1));
    EXPECT_EQ(t->recNo(), 1u);

    // Changes keep the order in step: a new record, a renamed one.
    ASSERT_TRUE(t->append());
    EXPECT_TRUE(t->fieldPut(1, Value("aaron")));
    ASSERT_TRUE(t->goTo(1));
    EXPECT_TRUE(t->fieldPut(1, Value("Able")));
    ASSERT_TRUE(t->commit());
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{5, 1, 2, 4, 3}));
    EXPECT_TRUE(t->seek(Value("ABLE")));
    EXPECT_EQ(t->recNo(), 1u);

    // Deleted records are passed over when hidden.
    ASSERT_TRUE(t->goTo(2));
    EXPECT_TRUE(t->deleteRecord());
    Table::setDeletedHidden(true);
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{5, 1, 4, 3}));
    EXPECT_FALSE(t->seek(Value("ALPHA")));
    Table::setDeletedHidden(false);

    // Reopened with the index files: same order.
    EXPECT_TRUE(t->close());
    t = open(dir / "NAMES");
    if (!cdx()) {
        ASSERT_TRUE(t->setIndex(dir / "NAME.NTX"));
        ASSERT_TRUE(t->setIndex("NR"));
    }
    EXPECT_EQ(t->orderNames().size(), 2u);
    ASSERT_TRUE(t->setOrder("NAME"));
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{5, 1, 2, 4, 3}));
    ASSERT_TRUE(t->pack());
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{4, 1, 3, 2}));
}

// Built orders against the keys sorted here: keys that share a long
// beginning, duplicates, unique and descending orders, upper-cased text.
TEST_P(TableOrderTest, BuiltOrdersHoldTheKeysInTheirOrder) {
    const std::vector<std::string> names = {"abcdefghijklmz",
                                            "ABCDEFGHIJKLMA",
                                            "abcdefghijklmm",
                                            "ABCDEFGHIJKLMA",
                                            "abx",
                                            "ab",
                                            "äbcdefghijklmm",
                                            "ABCDEFGHIJKLMZ",
                                            "",
                                            "abcdefghijklmm",
                                            "zz",
                                            "ABCDEFGHIJKLM"};
    ASSERT_TRUE(Table::create(dir / "KEYS", {{"NAME", 'C', 24, 0}}, driver()));
    auto t = open(dir / "KEYS");
    for (const std::string& name : names) {
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->fieldPut(1, Value(name)));
    }
    ASSERT_TRUE(t->commit());
    struct Case {
        bool unique;
        bool descending;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        const std::string tag = std::string("K") + (c.unique ? "U" : "") + (c.descending ? "D" : "");
        ASSERT_TRUE(t->createOrder(tag, cdx() ? "" : tag, "UPPER(NAME)", {}, c.unique, c.descending)) << tag;
        std::vector<std::pair<std::string, std::uint32_t>> keys;
        for (std::uint32_t r = 1; r <= names.size(); ++r) {
            ASSERT_TRUE(t->goTo(r));
            Value key = t->fieldGet(1);
            std::string upper = key.text();
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // The one non-ASCII letter, as UTF-8.
            for (std::size_t at; (at = upper.find("\xC3\xA4")) != std::string::npos;)
                upper.replace(at, 2, "\xC3\x84");
            keys.emplace_back(toCp1252(upper), r);
        }
        EXPECT_EQ(walk(*t), walked(keys, c.unique, c.descending)) << tag;
    }
}

// Enough keys that the build sorts them in bulk: a group sharing its first
// twenty bytes, a thousand equal keys told apart by record number alone, and
// scattered numbers; deleted records stay in the order, a FOR condition
// leaves records out.
TEST_P(TableOrderTest, LargeBuildsHoldTheKeysInTheirOrder) {
    ASSERT_TRUE(Table::create(dir / "MANY", {{"NAME", 'C', 24, 0}, {"NR", 'N', 6, 0}}, driver()));
    auto t = open(dir / "MANY");
    constexpr std::uint32_t count = 3000;
    std::vector<std::string> keys(count + 1);
    for (std::uint32_t r = 1; r <= count; ++r) {
        std::string name;
        if (r % 3 == 0)
            name = "same beginning for all" + std::to_string(r % 89);
        else if (r % 3 == 1)
            name = "equal";
        else
            name = "n" + std::to_string(std::uint64_t(r) * 48271u % 2147483647u);
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->fieldPut(1, Value(name)));
        ASSERT_TRUE(t->fieldPut(2, Value(int(r))));
        if (r % 7 == 0) {
            ASSERT_TRUE(t->deleteRecord());
        }
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return std::toupper(ch); });
        keys[r] = name.substr(0, 24) + std::string(24 - std::min<std::size_t>(24, name.size()), ' ');
    }
    ASSERT_TRUE(t->commit());
    struct Case {
        const char* tag;
        bool unique;
        bool descending;
        const char* condition;
    };
    for (const Case c :
         {Case{"M", false, false, ""}, Case{"MU", true, false, ""}, Case{"MD", false, true, ""},
          Case{"MUD", true, true, ""}, Case{"MF", false, false, "NR > 1000"}}) {
        ASSERT_TRUE(
            t->createOrder(c.tag, cdx() ? "" : c.tag, "UPPER(NAME)", c.condition, c.unique, c.descending))
            << c.tag;
        std::vector<std::pair<std::string, std::uint32_t>> entries;
        for (std::uint32_t r = 1; r <= count; ++r)
            if (*c.condition == '\0' || r > 1000)
                entries.emplace_back(keys[r], r);
        EXPECT_EQ(walk(*t), walked(entries, c.unique, c.descending)) << c.tag;
    }
}

// Seeks in orders of a few levels whose keys are alike in their first
// bytes, and in groups alike over more than eight bytes after them: a seek
// must look past the first differing bytes of a page's keys to tell them
// apart, held exclusively and shared, and again after keys went in.
TEST_P(TableOrderTest, SeeksFindTheFirstKeyAtOrAfterTheirsWhereKeysShareLongBeginnings) {
    auto nameOf = [](int n) {
        char name[24];
        std::snprintf(name, sizeof name, "G%06d-ABCDEFGH%02d", 100000 + n / 40, n % 40);
        return std::string(name);
    };
    const int count = 20000;
    ASSERT_TRUE(Table::create(dir / "NAMES", {{"NAME", 'C', 20, 0}}, driver()));
    auto t = open(dir / "NAMES");
    for (int n = 0; n < count; ++n) {
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->fieldPut(1, Value(nameOf(n))));
    }
    for (const bool descending : {false, true}) {
        const std::string tag = descending ? "DOWN" : "UP";
        ASSERT_TRUE(t->createOrder(tag, cdx() ? "" : tag, "NAME", {}, false, descending));
    }
    std::vector<std::pair<std::string, std::uint32_t>> keys;
    for (int n = 0; n < count; ++n)
        keys.push_back({nameOf(n), std::uint32_t(n + 1)});
    auto expectSeeksMatch = [&](Table& table, const char* when) {
        for (const bool descending : {false, true}) {
            ASSERT_TRUE(table.setOrder(descending ? "DOWN" : "UP"));
            auto inOrder = keys;
            std::sort(inOrder.begin(), inOrder.end(), [&](const auto& a, const auto& b) {
                return a.first != b.first ? (a.first < b.first) != descending : a.second < b.second;
            });
            for (std::size_t i = 0; i < inOrder.size(); i += 97) {
                // The key, shorter and shorter beginnings of it, and one just
                // past it in the order.
                const std::string& key = inOrder[i].first;
                std::vector<std::string> wanted = {key,
                                                   key.substr(0, 1),
                                                   key.substr(0, 5),
                                                   key.substr(0, 9),
                                                   key.substr(0, 12),
                                                   key.substr(0, 17)};
                wanted.push_back(key);
                wanted.back().back() = char(key.back() + (descending ? -1 : 1));
                for (const std::string& p : wanted) {
                    const auto it = std::find_if(inOrder.begin(), inOrder.end(), [&](const auto& e) {
                        const std::string begins = e.first.substr(0, p.size());
                        return descending ? begins <= p : begins >= p;
                    });
                    const bool found = table.seek(Value(p), true);
                    const std::string what = std::string(when) + (descending ? " down " : " up ") + p;
                    if (it == inOrder.end()) {
                        EXPECT_TRUE(table.eof()) << what;
                        continue;
                    }
                    EXPECT_EQ(table.recNo(), it->second) << what;
                    EXPECT_EQ(found, it->first.compare(0, p.size(), p) == 0) << what;
                }
            }
        }
    };
    expectSeeksMatch(*t, "exclusive");
    expectSeeksMatch(*t, "exclusive again");
    // Names that go between those the seeks met, each once (equal keys of a
    // descending tag need not keep the order of their records).
    for (int n = 0; n < 400; ++n) {
        std::string name = nameOf(n * 47);
        name.back() = 'X';
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->fieldPut(1, Value(name)));
        keys.push_back({name, std::uint32_t(count + n + 1)});
    }
    ASSERT_TRUE(t->commit());
    expectSeeksMatch(*t, "after appends");
    // The first half renamed to sort last: the pages that held them go,
    // and come back holding other keys.
    for (int n = 0; n < count / 2; ++n) {
        ASSERT_TRUE(t->goTo(std::uint32_t(n + 1)));
        keys[std::size_t(n)].first = "Z" + nameOf(n).substr(1);
        ASSERT_TRUE(t->fieldPut(1, Value(keys[std::size_t(n)].first)));
    }
    ASSERT_TRUE(t->commit());
    expectSeeksMatch(*t, "renamed");
    ASSERT_TRUE(t->close());
    t = open(dir / "NAMES", true);
    if (!cdx()) {
        ASSERT_TRUE(t->setIndex(dir / "UP.NTX"));
        ASSERT_TRUE(t->setIndex(dir / "DOWN.NTX"));
    }
    expectSeeksMatch(*t, "shared");
    expectSeeksMatch(*t, "shared again");
}

TEST_P(TableOrderTest, DrawingKeysSortByProjectNameAndDate) {
    ASSERT_TRUE(Table::create(
        dir / "ZEICHN", {{"P_NR", 'N', 8, 0}, {"Z_NAME", 'C', 100, 0}, {"D_BEARB", 'D', 8, 0}}, driver()));
    auto t = open(dir / "ZEICHN", true);
    auto add = [&](int p, const char* name, std::optional<XDate> date) {
        EXPECT_TRUE(t->append());
        EXPECT_TRUE(t->fieldPut(1, Value(p)));
        EXPECT_TRUE(t->fieldPut(2, Value(name)));
        EXPECT_TRUE(t->fieldPut(3, Value(date ? *date : XDate())));
    };
    add(12, "plan1.dwg", XDate::fromYmd(2000, 1, 5));
    add(9, "b.dwg", XDate::fromYmd(2001, 1, 1));
    add(12, "PLAN1.DWG", std::nullopt);
    add(12, "a.dwg", XDate::fromYmd(1999, 1, 1));
    EXPECT_TRUE(t->close());
    t = open(dir / "ZEICHN");
    ASSERT_TRUE(t->createOrder("ZEICHN", cdx() ? "" : "ZEICHN", "STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)"));
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 4, 3, 1}));
    std::string wanted = "      12PLAN1.DWG";
    wanted.resize(108, ' ');
    EXPECT_TRUE(t->seek(Value(wanted + "20000105")));
    EXPECT_EQ(t->recNo(), 1u);
    EXPECT_TRUE(t->seek(Value(wanted)));
    EXPECT_EQ(t->recNo(), 3u);
}

TEST_P(TableOrderTest, RelationPositionsTheChild) {
    ASSERT_TRUE(Table::create(dir / "DATABASE", {{"NR", 'N', 4, 0}, {"NAME", 'C', 10, 0}}, driver()));
    ASSERT_TRUE(Table::create(dir / "STRUCTURE", {{"NR", 'N', 4, 0}, {"NAME", 'C', 10, 0}}, driver()));
    auto parent = open(dir / "DATABASE");
    auto child = open(dir / "STRUCTURE");
    for (auto [nr, name] : {std::pair{1, "VKRX"}, std::pair{2, "DODIRID"}, std::pair{3, "LEER"}}) {
        EXPECT_TRUE(parent->append());
        EXPECT_TRUE(parent->fieldPut(1, Value(nr)));
        EXPECT_TRUE(parent->fieldPut(2, Value(name)));
    }
    for (auto [nr, name] :
         {std::pair{2, "ZETA"}, std::pair{1, "ZETA"}, std::pair{1, "ALPHA"}, std::pair{1, "MID"}}) {
        EXPECT_TRUE(child->append());
        EXPECT_TRUE(child->fieldPut(1, Value(nr)));
        EXPECT_TRUE(child->fieldPut(2, Value(name)));
    }
    ASSERT_TRUE(child->createOrder("NR", cdx() ? "" : "STRUCTURE", "STR(NR)+UPPER(NAME)"));
    ASSERT_TRUE(parent->setRelation(*child, "STR(NR)"));
    ASSERT_TRUE(parent->goTop());
    std::vector<std::string> fields;
    for (Status st = Status::success(); st && !child->eof() && child->fieldGet("NR").number() == 1;
         st = child->skip())
        fields.push_back(child->fieldGet("NAME").text());
    EXPECT_EQ(fields, (std::vector<std::string>{"ALPHA     ", "MID       ", "ZETA      "}));
    ASSERT_TRUE(parent->skip());
    EXPECT_EQ(child->recNo(), 1u);
    ASSERT_TRUE(parent->skip());
    EXPECT_TRUE(child->eof());
}

TEST_P(TableOrderTest, ForConditionsAndStructuralIndex) {
    auto t = makeNames({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    ASSERT_TRUE(t->createOrder("EVEN", cdx() ? "" : "EVEN", "UPPER(NAME)", "NR = 2 .OR. NR = 4"));
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 4}));
    ASSERT_TRUE(t->goTo(1));
    EXPECT_TRUE(t->fieldPut(2, Value(4)));
    ASSERT_TRUE(t->commit());
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{1, 2, 4}));
    EXPECT_TRUE(t->close());
    if (cdx()) { // the structural index opens with the table
        t = open(dir / "NAMES");
        EXPECT_EQ(t->orderNames(), (std::vector<std::string>{"EVEN"}));
        EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{1, 2, 4}));
    }
}

TEST_P(TableOrderTest, UnreadableIndexFilesAreReportedAndLeaveTheTableUsable) {
    auto t = makeNames({{"a", 1}});
    const auto bad = dir / (cdx() ? "BAD.CDX" : "BAD.NTX");
    std::ofstream(bad) << "not an index";
    EXPECT_FALSE(t->setIndex(bad));
    EXPECT_FALSE(t->setIndex(dir / "MISSING"));
    EXPECT_EQ(t->orderName(), "");
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{1}));
    EXPECT_FALSE(t->createOrder("X", "", "NOSUCH"));
    EXPECT_FALSE(t->createOrder("X", "", "UPPER(NAME"));
}

TEST_P(TableOrderTest, SharedWritersKeepTheOrderInStep) {
    makeNames({{"delta", 4}, {"alpha", 1}}).reset();
    auto a = open(dir / "NAMES", true);
    auto b = open(dir / "NAMES", true);
    ASSERT_TRUE(a->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    // b opened before the index existed: it attaches the file now.
    ASSERT_TRUE(b->setIndex(dir / (cdx() ? "NAMES.CDX" : "NAME.NTX")));
    ASSERT_TRUE(b->setOrder("NAME"));

    // With locks: b's lock reads a's change, nothing is lost.
    ASSERT_TRUE(b->goTo(1));
    ASSERT_TRUE(a->goTo(1));
    ASSERT_TRUE(a->lockRecord());
    EXPECT_TRUE(a->fieldPut(1, Value("echo")));
    ASSERT_TRUE(a->unlock());
    ASSERT_TRUE(b->lockRecord());
    EXPECT_EQ(b->fieldGet(1).text(), "echo      ");
    EXPECT_TRUE(b->fieldPut(2, Value(5)));
    ASSERT_TRUE(b->unlock());
    EXPECT_TRUE(a->seek(Value("ECHO")));
    EXPECT_EQ(a->fieldGet(2).number(), 5);

    // Without: b writes its old view of the record over a's change, and the
    // order still holds each record once, under the key that is in the file.
    ASSERT_TRUE(b->goTo(2));
    ASSERT_TRUE(a->goTo(2));
    EXPECT_TRUE(a->fieldPut(1, Value("zulu")));
    ASSERT_TRUE(a->commit());
    EXPECT_TRUE(b->fieldPut(2, Value(7)));
    ASSERT_TRUE(b->commit());
    EXPECT_EQ(walk(*a), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_TRUE(a->seek(Value("ALPHA")));
    EXPECT_FALSE(a->seek(Value("ZULU")));
}

TEST_P(TableOrderTest, ARelationToATableThatIsGoneIsDropped) {
    auto parent = makeNames({{"a", 1}});
    ASSERT_TRUE(Table::create(dir / "CHILD", {{"NR", 'N', 4, 0}}, driver()));
    auto child = open(dir / "CHILD");
    ASSERT_TRUE(child->createOrder("NR", cdx() ? "" : "CHILD", "STR(NR)"));
    ASSERT_TRUE(parent->setRelation(*child, "STR(NR)"));
    child.reset();
    EXPECT_TRUE(parent->goTop());
    EXPECT_TRUE(parent->skip());
}

TEST_P(TableOrderTest, AChangeThatCannotBeWrittenKeepsItsOrdersAttached) {
    makeNames({{"delta", 4}, {"alpha", 1}}).reset();
    auto a = open(dir / "NAMES", true);
    auto b = open(dir / "NAMES", true);
    ASSERT_TRUE(a->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    ASSERT_TRUE(a->goTo(1));
    EXPECT_TRUE(a->fieldPut(1, Value("zulu")));
    ASSERT_TRUE(b->lockRecord(1));
    const Status refused = a->clearIndex();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find("gesperrt"), std::string::npos) << refused.message();
    EXPECT_EQ(a->orderName(), "NAME");

    // Written once the lock is gone, the change reaches the order.
    ASSERT_TRUE(b->unlock());
    ASSERT_TRUE(a->commit());
    EXPECT_TRUE(a->seek(Value("ZULU")));
    EXPECT_EQ(a->recNo(), 1u);
    EXPECT_TRUE(a->clearIndex());
    EXPECT_EQ(a->orderName(), "");
}

TEST_P(TableOrderTest, IndexNamesStayIndexFilesInTheTablesFolder) {
    auto t = makeNames({{"a", 1}});
    std::filesystem::create_directory(dir / "sub");
    { std::ofstream(dir / "SETTINGS.CFG") << "keep me"; }
    struct Case {
        std::string tag;
        std::filesystem::path file;
        std::filesystem::path mustNotExist;
    };
    const std::string ext = cdx() ? ".CDX" : ".NTX";
    const std::vector<Case> cases = {
        {"NAME", dir / "SETTINGS.CFG", {}},
        {"NAME", "SETTINGS.CFG", {}},
        {"NAME", dir / "sub" / ("X" + ext), dir / "sub" / ("X" + ext)},
        {"NAME", "../OUTSIDE" + ext, dir.path().parent_path() / ("OUTSIDE" + ext)},
        {"NAME", dir / "sub" / ".." / ".." / ("UP" + ext), dir.path().parent_path() / ("UP" + ext)},
    };
    for (const Case& c : cases) {
        const Status st = t->createOrder(c.tag, c.file, "UPPER(NAME)");
        EXPECT_FALSE(st) << c.file;
        if (!c.mustNotExist.empty()) {
            EXPECT_FALSE(std::filesystem::exists(c.mustNotExist)) << c.mustNotExist;
        }
    }
    if (!cdx()) {
        // An NTX named after its tag: the tag must not leave the folder either.
        EXPECT_FALSE(t->createOrder("../ESCAPE", "", "UPPER(NAME)"));
        EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "ESCAPE.NTX"));
        EXPECT_FALSE(t->createIndex(dir / "SETTINGS.CFG", "UPPER(NAME)"));
    }
    std::ifstream cfg(dir / "SETTINGS.CFG");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cfg), {}), "keep me");
    EXPECT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
}

// A record whose key was changed without its index (a kill during a key
// update, another program without the index open).
TEST_P(TableOrderTest, AnEntryThatDoesNotMatchItsRecordIsReportedNotFollowed) {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 30; ++i)
        rows.emplace_back("name" + std::to_string(100 + i), i);
    auto t = makeNames(rows);
    ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
    const std::uint32_t headerLength = 32 + 2 * 32 + 1;
    ASSERT_TRUE(t->close());
    {
        std::fstream dbf(dir / "NAMES.DBF", std::ios::in | std::ios::out | std::ios::binary);
        dbf.seekp(headerLength + 14 * (1 + 10 + 4) + 1); // record 15, first byte of NAME
        dbf.put('!');
    }

    for (const WalkFrom from : kWalkStarts) {
        SCOPED_TRACE(nameOf(from));
        auto damaged = open(dir / "NAMES", true);
        ASSERT_TRUE(damaged->setIndex(indexFile));
        expectWalkEndsDamaged(*damaged, from, indexFile);
    }

    // Rebuilt, the order walks every record once.
    auto repaired = open(dir / "NAMES");
    ASSERT_TRUE(repaired->setIndex(indexFile));
    ASSERT_TRUE(repaired->reindex());
    EXPECT_EQ(walk(*repaired).size(), 30u);
}

// A record under its new key with the entry of its old key still beside the
// right one (a kill between the two key updates, another program's change):
// whichever of the two a walk meets first, it never shows a record twice and
// ends with the damage instead of running on.
TEST_P(TableOrderTest, AStaleEntryBesideTheRightOneEndsTheWalkWithoutARecordTwice) {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 30; ++i)
        rows.emplace_back("name" + std::to_string(100 + i), i);
    const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
    // Record 15 was "name114"; its new key sorts after the stale entry, then before it.
    for (const std::string newName : {"zulu", "aaron"}) {
        SCOPED_TRACE(newName);
        std::filesystem::remove(dir / "NAMES.DBF");
        std::filesystem::remove(indexFile);
        auto t = makeNames(rows);
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
        ASSERT_TRUE(t->goTo(15));
        ASSERT_TRUE(t->fieldPut(1, Value(newName)));
        ASSERT_TRUE(t->close());
        const Status planted = plantIndexEntry(indexFile, "NAME114", 15);
        ASSERT_TRUE(planted) << planted.message();

        expectEveryWalkEndsDamaged(indexFile);

        // Rebuilt, the order walks every record once, the changed one under its new key.
        auto repaired = open(dir / "NAMES");
        ASSERT_TRUE(repaired->setIndex(indexFile));
        ASSERT_TRUE(repaired->reindex());
        EXPECT_FALSE(repaired->orderDamaged());
        std::vector<std::uint32_t> all = walk(*repaired);
        EXPECT_EQ(all.size(), 30u);
        EXPECT_EQ(all.front() == 15u, newName == "aaron");
        EXPECT_EQ(all.back() == 15u, newName == "zulu");
    }
}

// Taking away an entry the order does not hold is damage, not success: the
// file's own calls say so, and a change of a record whose old key is missing
// says so too, yet puts the new key in.
TEST_P(TableOrderTest, RemovingAnEntryTheOrderDoesNotHoldFails) {
    auto t = makeNames({{"alpha", 1}, {"bravo", 2}, {"alpha", 3}, {"delta", 4}});
    ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    ASSERT_TRUE(t->createOrder("ONCE", cdx() ? "" : "ONCE", "UPPER(NAME)", "", true));
    ASSERT_TRUE(t->close());
    const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
    {
        Status st = Status::success();
        auto file = cdx() ? openCdxFile(indexFile, st) : openNtxFile(indexFile, st);
        ASSERT_TRUE(file) << st.message();
        IndexOrder& order = *file->orders().at(0);
        ASSERT_EQ(order.definition().tagName, "NAME");
        const std::string bravo = order.encodeKey(std::string("BRAVO"));
        for (const auto& [key, recno] : std::vector<std::pair<std::string, std::uint32_t>>{
                 {order.encodeKey(std::string("ECHO")), 2}, // no such key
                 {bravo, 3},                                // the key, of another record
             }) {
            st = order.removeKey(key, recno);
            EXPECT_FALSE(st);
            EXPECT_NE(st.message().find("beschädigt"), std::string::npos) << st.message();
            EXPECT_NE(st.message().find(indexFile.filename().string()), std::string::npos) << st.message();
        }
        EXPECT_EQ(order.entries().size(), 4u);
        EXPECT_TRUE(order.removeKey(bravo, 2));
        EXPECT_FALSE(order.removeKey(bravo, 2));
        EXPECT_EQ(order.entries().size(), 3u);
    }

    auto changed = open(dir / "NAMES");
    if (!cdx()) {
        ASSERT_TRUE(changed->setIndex(indexFile));
        ASSERT_TRUE(changed->setIndex(dir / "ONCE.NTX"));
    }
    // The second "alpha" never was in the unique order: changing it is no damage.
    ASSERT_TRUE(changed->goTo(3));
    ASSERT_TRUE(changed->fieldPut(1, Value("charlie")));
    ASSERT_TRUE(changed->commit());
    EXPECT_FALSE(changed->orderDamaged());
    // "bravo" has no entry in NAME any more.
    ASSERT_TRUE(changed->goTo(2));
    ASSERT_TRUE(changed->fieldPut(1, Value("zulu")));
    Status st = changed->commit();
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find(indexFile.filename().string()), std::string::npos) << st.message();
    EXPECT_TRUE(changed->orderDamaged());
    ASSERT_TRUE(changed->setOrder("NAME"));
    EXPECT_TRUE(changed->seek(Value("ZULU")));
    EXPECT_EQ(changed->recNo(), 2u);
}

// An exclusive table keeps its index pages and the leaf its cursor stands in
// between moves: every change it makes itself must show at the next move.
TEST_P(TableOrderTest, AnExclusiveWalkSeesItsOwnChangesAtTheNextMove) {
    // Even numbers only, so that new keys fit between them; many index pages.
    std::vector<std::pair<std::string, int>> rows;
    auto name = [](int n) {
        char text[8];
        std::snprintf(text, sizeof text, "k%05d", n);
        return std::string(text);
    };
    for (int i = 0; i < 3000; ++i)
        rows.emplace_back(name((i * 7919 % 3000) * 2), i);
    auto t = makeNames(rows);
    ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    ASSERT_TRUE(t->close());
    t = open(dir / "NAMES");
    if (!cdx()) {
        ASSERT_TRUE(t->setIndex(dir / "NAME.NTX"));
    }
    auto current = [&] {
        return t->fieldGet(1).text().substr(0, 6);
    };
    auto keys = [&] {
        std::vector<std::string> all;
        for (Status st = t->goTop(); st && !t->eof(); st = t->skip())
            all.push_back(current());
        return all;
    };

    ASSERT_TRUE(t->seek(Value("K02000")));
    ASSERT_TRUE(t->skip());
    EXPECT_EQ(current(), "k02002");
    // A new key right after the current one, in the leaf the cursor is in.
    const std::uint32_t here = t->recNo();
    ASSERT_TRUE(t->append());
    ASSERT_TRUE(t->fieldPut(1, Value(name(2003))));
    ASSERT_TRUE(t->commit());
    ASSERT_TRUE(t->goTo(here));
    ASSERT_TRUE(t->skip());
    EXPECT_EQ(current(), "k02003");
    ASSERT_TRUE(t->skip());
    EXPECT_EQ(current(), "k02004");
    // The current record's own key changes: the walk goes on from its new place.
    ASSERT_TRUE(t->fieldPut(1, Value(name(5001))));
    ASSERT_TRUE(t->commit());
    ASSERT_TRUE(t->skip());
    EXPECT_EQ(current(), "k05002");
    ASSERT_TRUE(t->skip(-2));
    EXPECT_EQ(current(), "k05000");
    EXPECT_TRUE(t->seek(Value("K05001")));
    EXPECT_FALSE(t->seek(Value("K02004")));

    std::vector<std::string> all = keys();
    ASSERT_EQ(all.size(), 3001u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

    // Pack, reindex and zap rebuild the pages the cache holds.
    for (int n : {100, 102, 104}) {
        ASSERT_TRUE(t->seek(Value("K" + name(n).substr(1))));
        ASSERT_TRUE(t->deleteRecord());
    }
    ASSERT_TRUE(t->pack());
    all = keys();
    ASSERT_EQ(all.size(), 2998u);
    EXPECT_EQ(all[50], "k00106");
    EXPECT_FALSE(t->seek(Value("K00102")));
    ASSERT_TRUE(t->reindex());
    EXPECT_EQ(keys(), all);
    ASSERT_TRUE(t->zap());
    EXPECT_TRUE(keys().empty());
    EXPECT_FALSE(t->seek(Value("K00106")));
    ASSERT_TRUE(t->append());
    ASSERT_TRUE(t->fieldPut(1, Value(name(7))));
    EXPECT_EQ(keys(), std::vector<std::string>{"k00007"});
    EXPECT_TRUE(t->seek(Value("K00007")));
}

// A link in the place of the index file is replaced by the index, never
// written through: the file it points at, outside the table's folder, stays.
TEST_P(TableOrderTest, AnIndexIsNeverWrittenThroughALink) {
    TempFolder outside;
    const std::filesystem::path victim = outside / "victim.dat";
    {
        std::ofstream out(victim, std::ios::binary);
        out << "precious";
    }
    const std::filesystem::path link = dir / (cdx() ? "link.cdx" : "link.ntx");
    std::filesystem::create_symlink(victim, link);
    auto t = makeNames({{"b", 2}, {"a", 1}});
    ASSERT_TRUE(t->createOrder("LINK", link, "UPPER(NAME)"));
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");

    // The same when the index is built again over a new link.
    ASSERT_TRUE(t->clearIndex());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(victim, link);
    ASSERT_TRUE(t->createOrder("LINK", link, "STR(NR)"));
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 1}));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    std::ifstream again(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "precious");
}

// What a writer killed during an append or a key update leaves: an order
// that lacks a record, or holds one twice, while every entry it has matches
// its record. A walk over the whole order notices, at its end or at the
// second meeting, names the index and never shows a record twice.
TEST_P(TableOrderTest, AWalkOverTheWholeOrderFindsARecordMissingOrTwice) {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 30; ++i)
        rows.emplace_back("name" + std::to_string(100 + i), i);
    const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* told; // what the message says of the record
        bool sameEntryTwice;
    };
    const Case cases[] = {
        {"a record appended without its keys", [&] { appendWithoutKeys(dir / "NAMES.DBF", "name999", 99); },
         "Satz 31 fehlt", false},
        {"a key twice", [&] { ASSERT_TRUE(plantIndexEntry(indexFile, "NAME110", 11)); },
         "Satz 11 steht zweimal", true},
        {"a key lost", [&] { ASSERT_TRUE(removeIndexEntry(indexFile, "NAME120", 21)); }, "Satz 21 fehlt",
         false},
        {"one key twice and another lost: as many entries as records",
         [&] {
             ASSERT_TRUE(plantIndexEntry(indexFile, "NAME110", 11));
             ASSERT_TRUE(removeIndexEntry(indexFile, "NAME120", 21));
         },
         "Satz", false},
    };
    for (const Case& c : cases) {
        if (cdx() && c.sameEntryTwice)
            continue; // a CDX holds an entry of one key and record once
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "NAMES.DBF");
        std::filesystem::remove(indexFile);
        {
            auto t = makeNames(rows);
            ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
        }
        c.damage();
        expectEveryWalkEndsDamaged(indexFile, c.told);
        auto repaired = open(dir / "NAMES");
        if (!cdx()) {
            ASSERT_TRUE(repaired->setIndex(indexFile));
        }
        ASSERT_TRUE(repaired->reindex());
        EXPECT_EQ(walk(*repaired).size(), repaired->recCount());
        EXPECT_FALSE(repaired->orderDamaged());
    }
    // An order left empty: the walk ends at once, and says so too.
    std::filesystem::remove(dir / "NAMES.DBF");
    std::filesystem::remove(indexFile);
    {
        auto t = makeNames({});
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    }
    appendWithoutKeys(dir / "NAMES.DBF", "name999", 99);
    expectEveryWalkEndsDamaged(indexFile, "Satz 1 fehlt");
}

// Walks that need not meet every record once are no damage: hidden deleted
// records, a filter, a unique or FOR order, keys changed and records
// appended while walking.
TEST_P(TableOrderTest, AWalkOverASoundOrderStaysQuietWhateverItPasses) {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 30; ++i)
        rows.emplace_back("name" + std::to_string(100 + i % 10), i);
    auto t = makeNames(rows);
    ASSERT_TRUE(t->createOrder("ONCE", cdx() ? "" : "ONCE", "UPPER(NAME)", "", true));
    ASSERT_TRUE(t->createOrder("LATE", cdx() ? "" : "LATE", "UPPER(NAME)", "NR > 14"));
    ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    const auto walkIsQuiet = [](Table& table, const char* what) {
        SCOPED_TRACE(what);
        std::size_t shown = 0;
        Status st = table.goTop();
        for (; st && !table.eof(); st = table.skip())
            ++shown;
        EXPECT_TRUE(st) << st.message();
        EXPECT_FALSE(table.orderDamaged());
        return shown;
    };
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        ASSERT_TRUE(t->close());
        t = open(dir / "NAMES", shared);
        if (!cdx()) {
            for (const char* file : {"ONCE.NTX", "LATE.NTX", "NAME.NTX"}) {
                ASSERT_TRUE(t->setIndex(dir / file));
            }
        }
        ASSERT_TRUE(t->setOrder("ONCE"));
        EXPECT_EQ(walkIsQuiet(*t, "unique"), 10u);
        ASSERT_TRUE(t->setOrder("LATE"));
        EXPECT_EQ(walkIsQuiet(*t, "FOR"), 15u);
        ASSERT_TRUE(t->setOrder("NAME"));
        ASSERT_TRUE(t->goTo(3) && t->lockRecord() && t->deleteRecord() && t->commit() && t->unlock());
        Table::setDeletedHidden(true);
        EXPECT_EQ(walkIsQuiet(*t, "deleted hidden"), t->recCount() - 1);
        Table::setDeletedHidden(false);
        ASSERT_TRUE(t->setFilter("NR > 20"));
        walkIsQuiet(*t, "filter");
        t->clearFilter();

        // Keys moved ahead of the walk are met again; a record appended
        // behind it is never met.
        Status st = t->goTop();
        for (int n = 0; st && !t->eof() && n < 200; ++n, st = t->skip()) {
            if (n == 5) {
                const std::uint32_t at = t->recNo();
                ASSERT_TRUE(t->appendRecord({{1, Value("aaa")}, {2, Value(99)}}));
                ASSERT_TRUE(t->goTo(at));
            }
            const std::string name = t->fieldGet(1).text();
            if (name[0] != 'z' && t->recNo() % 2 == 0) {
                ASSERT_TRUE(t->lockRecord());
                ASSERT_TRUE(t->fieldPut(1, Value("z" + name)));
                ASSERT_TRUE(t->commit() && t->unlock());
            }
        }
        EXPECT_TRUE(st) << st.message();
        EXPECT_FALSE(t->orderDamaged());
    }
}

// A damaged page deep in a tree is met by the walk or the seek that reaches
// it: reported as a damaged order naming the file, never a silent end.
TEST_P(TableOrderTest, ADamagedPageEndsTheWalkAndTheSeekThatMeetIt) {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 3000; ++i)
        rows.emplace_back("name" + std::to_string(10000 + i), i);
    const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
    {
        auto t = makeNames(rows);
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    }
    std::fstream f(indexFile, std::ios::in | std::ios::out | std::ios::binary);
    if (cdx()) {
        // A leaf in the middle of the file overwritten.
        f.seekp(std::streamoff(std::filesystem::file_size(indexFile) / 1024 * 512));
        f.write(std::string(512, '\xFF').data(), 512);
    } else {
        // The root's last child, the leaf of the highest keys, holding more
        // keys than a page has room for.
        unsigned char head[20] = {};
        f.read(reinterpret_cast<char*>(head), sizeof head);
        const std::uint32_t root =
            head[4] | (head[5] << 8) | (head[6] << 16) | (std::uint32_t(head[7]) << 24);
        const std::uint32_t itemSize = head[12] | (head[13] << 8);
        const std::uint32_t maxItems = head[18] | (head[19] << 8);
        unsigned char count[2] = {};
        f.seekg(std::streamoff(root));
        f.read(reinterpret_cast<char*>(count), 2);
        unsigned char child[4] = {};
        f.seekg(std::streamoff(root + 2 + 2 * (maxItems + 1) + (count[0] | (count[1] << 8)) * itemSize));
        f.read(reinterpret_cast<char*>(child), 4);
        f.seekp(
            std::streamoff(child[0] | (child[1] << 8) | (child[2] << 16) | (std::uint32_t(child[3]) << 24)));
        f.write("\xFF\x7F", 2);
    }
    f.close();
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        auto damaged = open(dir / "NAMES", shared);
        if (!cdx()) {
            const Status attached = damaged->setIndex(indexFile);
            ASSERT_TRUE(attached) << attached.message();
        }
        ASSERT_EQ(damaged->orderName(), "NAME") << damaged->orderDamage();
        Status st = damaged->goTop();
        std::size_t shown = 0;
        for (; st && !damaged->eof(); st = damaged->skip())
            ++shown;
        EXPECT_FALSE(st);
        ASSERT_LT(shown + 1, rows.size());
        EXPECT_NE(st.message().find(indexFile.filename().string()), std::string::npos) << st.message();
        EXPECT_TRUE(damaged->orderDamaged());
        damaged.reset();

        auto again = open(dir / "NAMES", shared);
        if (!cdx()) {
            ASSERT_TRUE(again->setIndex(indexFile));
        }
        EXPECT_FALSE(again->seek(Value(upperCp1252(rows[shown + 1].first))));
        EXPECT_TRUE(again->orderDamaged());
        EXPECT_NE(again->orderDamage().find(indexFile.filename().string()), std::string::npos)
            << again->orderDamage();
    }
}

// A child pointer led back to a page the walk has met: the root's last
// child to the root itself, on the walk's path, or to the first leaf, and
// (an NTX page holds a child pointer even where it is a leaf) the first
// leaf's last child to the root. Every walk ends by itself with the damage
// named and no record shown twice, whichever way it goes, a record a call
// or a page of them, also one that finds its record anew before each step
// as a browse does, and in an order that need not hold every record
// (unique) as in one that must.
TEST_P(TableOrderTest, PagesLeadingAWalkRoundInACircleEndItWithTheDamageNamed) {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 600; ++i)
        rows.emplace_back("name" + std::to_string(10000 + i), i);
    const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
    enum class Circle { RootToItself, RootToFirstLeaf, FirstLeafToRoot };
    const auto leadRoundInACircle = [&](Circle circle) {
        std::uint32_t root = 0, keyLength = 0;
        if (cdx()) {
            Status st = Status::success();
            auto file = openCdxFile(indexFile, st);
            ASSERT_TRUE(file) << st.message();
            const CdxTagHeader& header = static_cast<CdxIndexFile&>(*file).findOrder("NAME")->tree().header();
            root = header.root;
            keyLength = std::uint32_t(header.keyLength);
        }
        std::fstream f(indexFile, std::ios::in | std::ios::out | std::ios::binary);
        char page[1024];
        if (!cdx()) {
            f.seekg(4).read(page, 4);
            root = cdx::le32(page);
        }
        // Where a page keeps its first and its last child pointer.
        const auto childrenOf = [&](std::uint32_t offset, std::uint32_t& first, std::streamoff& lastAt) {
            f.seekg(offset).read(page, cdx() ? 512 : 1024);
            if (cdx()) {
                const std::uint32_t count = cdx::le16(page + 2);
                first = cdx::be32(page + 12 + keyLength + 4);
                lastAt = std::streamoff(offset + 12 + (count - 1) * (keyLength + 8) + keyLength + 4);
            } else {
                const std::uint32_t count = cdx::le16(page);
                first = cdx::le32(page + cdx::le16(page + 2));
                lastAt = std::streamoff(offset + cdx::le16(page + 2 + 2 * count));
            }
        };
        std::uint32_t firstLeaf = 0;
        std::streamoff lastChildAt = 0;
        childrenOf(root, firstLeaf, lastChildAt);
        if (circle == Circle::FirstLeafToRoot) {
            std::uint32_t none = 0;
            childrenOf(firstLeaf, none, lastChildAt);
        }
        char bytes[4];
        const std::uint32_t target = circle == Circle::RootToFirstLeaf ? firstLeaf : root;
        if (cdx())
            cdx::putBe32(bytes, target);
        else
            cdx::putLe32(bytes, target);
        f.seekp(lastChildAt).write(bytes, 4);
    };
    // Each walk hands over the records it shows until it ends or show()
    // refuses one (shown before); answers how it ended.
    using Show = std::function<bool(std::uint32_t)>;
    const std::pair<const char*, std::function<Status(Table&, const Show&)>> walks[] = {
        {"forwards",
         [](Table& t, const Show& show) {
             Status st = t.goTop();
             for (; st && !t.eof() && show(t.recNo()); st = t.skip()) {
             }
             return st;
         }},
        {"backwards",
         [](Table& t, const Show& show) {
             Status st = t.goBottom();
             for (; st && !t.bof() && !t.eof() && show(t.recNo()); st = t.skip(-1)) {
             }
             return st;
         }},
        {"finding its record anew before each step",
         [](Table& t, const Show& show) {
             Status st = t.goTop();
             for (; st && !t.eof() && show(t.recNo()) && (st = t.goTo(t.recNo())); st = t.skip()) {
             }
             return st;
         }},
        {"a page of records a call",
         [](Table& t, const Show& show) {
             Status st = t.goTop();
             bool more = true;
             while (st && !t.eof() && more) {
                 st = t.readOn(16, [&](const Table& r) { return more = show(r.recNo()); });
                 if (st && !t.eof() && more)
                     st = t.skip();
             }
             return st;
         }},
    };
    const std::pair<Circle, const char*> circles[] = {
        {Circle::RootToItself, "the root's last child is the root"},
        {Circle::RootToFirstLeaf, "the root's last child is the first leaf"},
        {Circle::FirstLeafToRoot, "the first leaf's last child is the root"},
    };
    for (const bool unique : {false, true}) {
        for (const auto& [circle, shape] : circles) {
            if (cdx() && circle == Circle::FirstLeafToRoot)
                continue; // a CDX leaf holds no child pointers
            SCOPED_TRACE(std::string(unique ? "unique, " : "") + shape);
            std::filesystem::remove(dir / "NAMES.DBF");
            std::filesystem::remove(indexFile);
            {
                auto t = makeNames(rows);
                ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)", "", unique));
            }
            leadRoundInACircle(circle);
            for (const bool shared : {false, true}) {
                for (const auto& [what, walk] : walks) {
                    SCOPED_TRACE(std::string(shared ? "shared, " : "exclusive, ") + what);
                    auto t = open(dir / "NAMES", shared);
                    if (!cdx()) {
                        ASSERT_TRUE(t->setIndex(indexFile));
                    }
                    std::set<std::uint32_t> shown;
                    bool twice = false;
                    const Status st = walk(*t, [&](std::uint32_t recno) {
                        twice = !shown.insert(recno).second || twice;
                        return !twice;
                    });
                    EXPECT_FALSE(twice) << "a record came twice";
                    EXPECT_FALSE(st);
                    EXPECT_NE(st.message().find(indexFile.filename().string()), std::string::npos)
                        << st.message();
                    EXPECT_TRUE(t->orderDamaged());
                }
            }
        }
    }
}

// One byte of a leaf or of the root changed (a key, a record number, a
// child pointer, a key count, a key's place in its page): every walk over
// the whole order, forwards and backwards, exclusive and shared, ends with
// the damage named instead of at what looks like the order's end with
// records left out, and shows no record twice. The order as it was built
// walks without a word.
TEST_P(TableOrderTest, AByteChangedInALeafOrTheRootEndsEveryWholeWalkWithTheDamageNamed) {
    // Keys in another order than the records: those a walk left out lie
    // all over the order, not beside the changed byte.
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 400; ++i)
        rows.emplace_back("name" + std::to_string(10000 + i * 7919 % 400), i);
    const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
    const std::filesystem::path built = dir / "BUILT.BIN";
    {
        auto t = makeNames(rows);
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    }
    std::filesystem::copy_file(indexFile, built);
    std::vector<ChangedIndexByte> changes;
    const Status found = tessarin::testing::changedIndexBytes(indexFile, changes);
    ASSERT_TRUE(found) << found.message();
    ASSERT_GE(changes.size(), cdx() ? 7u : 9u);
    for (const bool shared : {false, true}) {
        for (const WalkFrom from : kWalkStarts) {
            SCOPED_TRACE(std::string("as built, ") + (shared ? "shared, " : "exclusive, ") + nameOf(from));
            auto t = open(dir / "NAMES", shared);
            if (!cdx()) {
                ASSERT_TRUE(t->setIndex(indexFile));
            }
            std::set<std::uint32_t> shown;
            Status st = beginWalk(*t, from);
            for (; st && !t->eof() && !t->bof() && shown.insert(t->recNo()).second;
                 st = t->skip(directionOf(from))) {
            }
            EXPECT_TRUE(st) << st.message();
            EXPECT_EQ(shown.size(), rows.size());
            EXPECT_FALSE(t->orderDamaged()) << t->orderDamage();
        }
    }
    for (const ChangedIndexByte& change : changes) {
        SCOPED_TRACE(change.what);
        std::filesystem::copy_file(built, indexFile, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(tessarin::testing::changeIndexByte(indexFile, change));
        expectEveryWalkEndsDamaged(indexFile);
    }
}

// A table, memo or index file is written only where the file itself is no
// link: a link in its place (to a file elsewhere, perhaps another program's
// or one open here) is refused when the file is opened to write, naming it,
// and what it points at stays as it was.
TEST_P(TableOrderTest, NoFileIsOpenedToWriteThroughALinkInItsPlace) {
    TempFolder outside;
    const std::string memoExtension = cdx() ? ".FPT" : ".DBT";
    const std::string indexName = cdx() ? "PEOPLE.CDX" : "NAME.NTX";
    {
        ASSERT_TRUE(
            Table::create(outside / "PEOPLE", {{"NAME", 'C', 10, 0}, {"INFO", 'M', 10, 0}}, driver()));
        Status st = Status::success();
        auto t = Table::open(outside / "PEOPLE", OpenOptions{false, false, driver()}, st);
        ASSERT_TRUE(t) << st.message();
        ASSERT_TRUE(t->append() && t->fieldPut(1, Value("alpha")) && t->fieldPut(2, Value("memo")));
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    }
    const auto contents = [&] {
        std::string all;
        for (const std::string& name : {std::string("PEOPLE.DBF"), "PEOPLE" + memoExtension, indexName}) {
            std::ifstream in(outside / name, std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    };
    const std::string before = contents();
    const auto openToWrite = [&](bool targetOpenHere) {
        std::unique_ptr<Table> elsewhere;
        Status st = Status::success();
        if (targetOpenHere) {
            elsewhere = Table::open(outside / "PEOPLE", OpenOptions{true, false, driver()}, st);
            EXPECT_TRUE(elsewhere) << st.message();
            if (!cdx() && elsewhere) {
                EXPECT_TRUE(elsewhere->setIndex(outside / indexName));
            }
        }
        auto t = Table::open(dir / "PEOPLE", OpenOptions{true, false, driver()}, st);
        if (t && !cdx())
            st = t->setIndex(dir / indexName);
        if (t && st) // had it opened, this would change what the link points at
            st = t->appendRecord({{1, Value("beta")}});
        return st;
    };
    for (const std::string& linked : {std::string("PEOPLE.DBF"), "PEOPLE" + memoExtension, indexName}) {
        for (const bool targetOpenHere : {false, true}) {
            SCOPED_TRACE(linked + (targetOpenHere ? ", its target open here" : ""));
            for (const std::string& name : {std::string("PEOPLE.DBF"), "PEOPLE" + memoExtension, indexName}) {
                std::filesystem::remove(dir / name);
                if (name == linked)
                    std::filesystem::create_symlink(outside / name, dir / name);
                else
                    std::filesystem::copy_file(outside / name, dir / name);
            }
            const Status st = openToWrite(targetOpenHere);
            EXPECT_FALSE(st);
            EXPECT_NE(st.message().find((dir / linked).string()), std::string::npos) << st.message();
            EXPECT_NE(st.message().find("Verknüpfung"), std::string::npos) << st.message();
            EXPECT_TRUE(contents() == before);
        }
    }
    // Read, a linked table is fine; and a new NTX is never made through a
    // link in its place either.
    for (const std::string& name : {std::string("PEOPLE.DBF"), "PEOPLE" + memoExtension, indexName}) {
        std::filesystem::remove(dir / name);
        std::filesystem::copy_file(outside / name, dir / name);
    }
    std::filesystem::remove(dir / "PEOPLE.DBF");
    std::filesystem::create_symlink(outside / "PEOPLE.DBF", dir / "PEOPLE.DBF");
    Status st = Status::success();
    EXPECT_TRUE(Table::open(dir / "PEOPLE", OpenOptions{true, true, driver()}, st)) << st.message();
    if (!cdx()) {
        std::filesystem::create_symlink(outside / indexName, dir / "NEW.NTX");
        OrderDefinition definition;
        definition.tagName = "NEW";
        definition.keyExpression = "NAME";
        definition.keyLength = 10;
        EXPECT_FALSE(createNtxFile(dir / "NEW.NTX", definition, {}, st));
        EXPECT_NE(st.message().find("NEW.NTX"), std::string::npos) << st.message();
    }
    EXPECT_TRUE(contents() == before);
}

// Another program cuts the index short, or puts another file in its place,
// outside the locks: a process holding the file notices before it writes
// into it, and says which file.
TEST_P(TableOrderTest, AnIndexCutShortOrReplacedUnderItsHolderIsNotWrittenInto) {
    eachCutOrReplacement(300, [&](Table& holder, const std::function<void()>& change, const Rows& rows,
                                  const std::filesystem::path& indexFile) {
        EXPECT_EQ(walk(holder).size(), rows.size()); // every page read
        change();
        std::ifstream in(indexFile, std::ios::binary);
        const std::string left(std::istreambuf_iterator<char>(in), {});
        const Status appended = holder.appendRecord({{1, Value("aaron")}, {2, Value(1)}});
        EXPECT_FALSE(appended);
        EXPECT_NE(appended.message().find(indexFile.filename().string()), std::string::npos)
            << appended.message();
        std::ifstream after(indexFile, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(after), {}) == left);
    });
}

// The same under a reader that holds none of the pages a seek needs: the
// page it must read from the file is not read from a file cut short or
// replaced, and the seek says which file instead of finding a record.
TEST_P(TableOrderTest, AnIndexCutShortOrReplacedUnderAReaderFailsItsNextSeek) {
    eachCutOrReplacement(20000, [&](Table& reader, const std::function<void()>& change, const Rows& rows,
                                    const std::filesystem::path& indexFile) {
        change();
        EXPECT_FALSE(reader.seek(Value(upperCp1252(rows[12345].first))));
        EXPECT_NE(reader.recNo(), 12346u);
        EXPECT_NE(reader.orderDamage().find(indexFile.filename().string()), std::string::npos)
            << reader.orderDamage();
    });
}

// A structural CDX that the table's header names but that holds no tags
// has lost its orders: the table opens, says so, and cannot rebuild what it
// no longer knows until the orders are created anew.
TEST_P(TableOrderTest, AStructuralIndexWithoutTagsIsDamageUntilItsOrdersAreMadeAnew) {
    if (!cdx()) {
        GTEST_SKIP() << "only a CDX is structural";
    }
    {
        auto t = makeNames({{"b", 2}, {"a", 1}});
        ASSERT_TRUE(t->createOrder("NAME", "", "UPPER(NAME)"));
    }
    Status st = Status::success();
    ASSERT_TRUE(createCdxFile(dir / "NAMES.CDX", st)) << st.message();
    auto t = open(dir / "NAMES");
    EXPECT_TRUE(t->orderDamaged());
    EXPECT_NE(t->orderDamage().find("NAMES.CDX"), std::string::npos) << t->orderDamage();
    EXPECT_NE(t->orderDamage().find("keine Tags"), std::string::npos) << t->orderDamage();
    EXPECT_FALSE(t->reindex());
    ASSERT_TRUE(t->createOrder("NAME", "", "UPPER(NAME)"));
    EXPECT_TRUE(t->reindex());
    EXPECT_FALSE(t->orderDamaged());
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 1}));
}

// A structural CDX is opened by its directory and its tags' headers: a tag
// whose tree is damaged keeps neither the table nor its other tags from
// working, and is reported where it is used and by the check.
TEST_P(TableOrderTest, ADamagedTagIsReportedWhereItIsUsedAndByTheCheck) {
    if (!cdx()) {
        GTEST_SKIP() << "only a CDX holds several tags";
    }
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 3000; ++i)
        rows.emplace_back("name" + std::to_string(10000 + i), i);
    {
        auto t = makeNames(rows);
        ASSERT_TRUE(t->createOrder("NAME", "", "UPPER(NAME)"));
        ASSERT_TRUE(t->createOrder("NR", "", "STR(NR)"));
    }
    std::uint32_t leaf = 0, keyLength = 0;
    {
        Status st = Status::success();
        auto file = openCdxFile(dir / "NAMES.CDX", st);
        ASSERT_TRUE(file) << st.message();
        const CdxTagHeader& header = static_cast<CdxIndexFile&>(*file).findOrder("NR")->tree().header();
        leaf = header.root;
        keyLength = header.keyLength;
    }
    {
        // Down the first children to the tag's first leaf, which then claims
        // more keys than a page has room for.
        std::fstream f(dir / "NAMES.CDX", std::ios::in | std::ios::out | std::ios::binary);
        char page[512];
        for (f.seekg(leaf).read(page, sizeof page); (cdx::le16(page) & 2) == 0;
             f.seekg(leaf).read(page, sizeof page))
            leaf = cdx::be32(page + 12 + keyLength + 4);
        f.seekp(std::streamoff(leaf) + 2).write("\xFF\xFF", 2);
    }
    auto t = open(dir / "NAMES");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->orderDamaged()) << t->orderDamage();
    EXPECT_EQ(walk(*t).size(), rows.size());

    ASSERT_TRUE(t->setOrder("NR"));
    const Status st = t->goTop();
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find("NAMES.CDX"), std::string::npos) << st.message();
    EXPECT_TRUE(t->orderDamaged());
    t.reset();

    auto checked = open(dir / "NAMES");
    CheckReport report;
    checkOrders(*checked, report);
    EXPECT_TRUE(std::any_of(report.problems.begin(), report.problems.end(),
                            [](const std::string& p) { return p.find("Auftrag NR") != std::string::npos; }));
}

// Two neighbouring entries swapped, each still leading to its record under
// its key: no record is missing or met twice, and none has another key than
// its entry, but the walk meets the two out of their order. Every walk over
// the whole order ends with the damage named, and the check reports it.
TEST_P(TableOrderTest, TwoNeighbouringEntriesSwappedEndEveryWalkWithTheDamageNamed) {
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 400; ++i)
        rows.emplace_back("name" + std::to_string(100 + i), i);
    const std::filesystem::path indexFile = dir / (cdx() ? "NAMES.CDX" : "NAME.NTX");
    {
        auto t = makeNames(rows);
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
    }
    const Status swapped = tessarin::testing::swapTwoNeighbouringEntries(indexFile);
    ASSERT_TRUE(swapped) << swapped.message();
    expectEveryWalkEndsDamaged(indexFile, "außer der Reihe");
    auto checked = open(dir / "NAMES");
    if (!cdx()) {
        ASSERT_TRUE(checked->setIndex(indexFile));
    }
    CheckReport report;
    checkOrders(*checked, report);
    EXPECT_FALSE(report.ok());
}

// A CDX leaf linked past its right neighbour to the leaf after it, and a
// link at an end of the leaves' chain that leads on to the leaf at its
// other end: a reader that goes from leaf to leaf along the links would miss
// the records of the leaf passed, or meet the records again. The leaves are
// no longer linked in key order, the ends to none, which is damage: every
// walk over the order that steps along the link meets it and ends with it
// named, and the check reports it; reindex mends it.
TEST_P(TableOrderTest, ALeafLinkedAmissIsDamageForTheWalkAndTheCheck) {
    if (!cdx()) {
        GTEST_SKIP() << "only CDX leaves are linked to their neighbours";
    }
    using tessarin::testing::linkAnEndOfTheLeafChain;
    const std::filesystem::path indexFile = dir / "NAMES.CDX";
    const struct {
        const char* what;
        std::function<Status()> link;
        std::vector<WalkFrom> meeting; // the walks that step along the link
    } cases[] = {
        {"the first leaf linked past its neighbour",
         [&] { return tessarin::testing::linkTheFirstLeafPastItsNeighbour(indexFile); },
         {std::begin(kWalkStarts), std::end(kWalkStarts)}},
        {"the last leaf's right link leading to the first leaf",
         [&] { return linkAnEndOfTheLeafChain(indexFile, true); },
         {WalkFrom::Top}},
        {"the first leaf's left link leading to the last leaf",
         [&] { return linkAnEndOfTheLeafChain(indexFile, false); },
         {WalkFrom::Bottom, WalkFrom::EndOfFile}},
    };
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 400; ++i)
        rows.emplace_back("name" + std::to_string(10000 + i), i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "NAMES.DBF");
        std::filesystem::remove(indexFile);
        {
            auto t = makeNames(rows);
            ASSERT_TRUE(t->createOrder("NAME", "", "UPPER(NAME)"));
        }
        const Status linked = c.link();
        ASSERT_TRUE(linked) << linked.message();
        expectEveryWalkEndsDamaged(indexFile, "Blattseiten nicht verkettet", c.meeting);

        auto checked = open(dir / "NAMES");
        CheckReport report;
        checkOrders(*checked, report);
        EXPECT_TRUE(std::any_of(report.problems.begin(), report.problems.end(), [](const std::string& p) {
            return p.find("NAMES.CDX") != std::string::npos && p.find("nicht verkettet") != std::string::npos;
        })) << (report.problems.empty() ? "" : report.problems.front());
        ASSERT_TRUE(checked->reindex());
        report = CheckReport();
        checkOrders(*checked, report);
        EXPECT_TRUE(report.ok()) << report.problems.front();
        EXPECT_EQ(walk(*checked).size(), rows.size());
    }
}

// A table whose header says it has a structural CDX, which is not there:
// the table opens without orders, as without any index file, and the check
// reports the file missing, naming it.
TEST_P(TableOrderTest, AStructuralIndexThatIsMissingIsReportedByTheCheck) {
    if (!cdx()) {
        GTEST_SKIP() << "only a CDX is structural";
    }
    {
        auto t = makeNames({{"b", 2}, {"a", 1}});
        ASSERT_TRUE(t->createOrder("NAME", "", "UPPER(NAME)"));
        CheckReport report;
        checkOrders(*t, report);
        EXPECT_TRUE(report.ok()) << report.problems.front();
    }
    ASSERT_TRUE(std::filesystem::remove(dir / "NAMES.CDX"));
    auto t = open(dir / "NAMES");
    EXPECT_TRUE(t->orderNames().empty());
    CheckReport report;
    checkOrders(*t, report);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(
        report.problems.front().find("strukturelle Indexdatei " + (dir / "NAMES.CDX").string() + " fehlt"),
        std::string::npos)
        << report.problems.front();
    ASSERT_TRUE(t->createOrder("NAME", "", "UPPER(NAME)"));
    report = CheckReport();
    checkOrders(*t, report);
    EXPECT_TRUE(report.ok()) << report.problems.front();
}

INSTANTIATE_TEST_SUITE_P(Drivers, TableOrderTest, ::testing::Values("DBFNTX", "DBFCDX"));

} // namespace
} // namespace tessarin::xbase
