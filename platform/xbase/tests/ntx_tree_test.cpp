// The tree under random changes, checked against an ordered model, and
// reopened from disk after each round.
#include "ntx_test_support.h"

#include "xbase/ntx_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

using namespace tessarin::xbase;
using namespace tessarin::xbase::ntxtest;

namespace {

// The order every NTX keeps: keys bytewise (inverted when descending), then
// the record number.
struct ModelOrder {
    bool descending = false;
    bool operator()(const std::pair<std::string, std::uint32_t>& a,
                    const std::pair<std::string, std::uint32_t>& b) const {
        if (a.first != b.first)
            return descending ? a.first > b.first : a.first < b.first;
        return a.second < b.second;
    }
};
using Model = std::set<std::pair<std::string, std::uint32_t>, ModelOrder>;

std::vector<KeyEntry> asEntries(const Model& model) {
    std::vector<KeyEntry> out;
    for (const auto& [key, recno] : model)
        out.push_back({key, recno});
    return out;
}

void expectSame(IndexOrder& order, const Model& model, const char* when) {
    const std::vector<KeyEntry> got = order.entries();
    const std::vector<KeyEntry> want = asEntries(model);
    ASSERT_EQ(got.size(), want.size()) << when;
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].encodedKey, want[i].encodedKey) << when << " at " << i;
        ASSERT_EQ(got[i].recno, want[i].recno) << when << " at " << i;
    }
}

// Walked a step at a time from either end, the order gives the model's records.
void expectWalksBothWays(IndexOrder& order, const Model& model) {
    std::vector<std::uint32_t> want, forward, backward;
    for (const auto& e : model)
        want.push_back(e.second);
    for (std::uint32_t r = order.first(); r != 0; r = order.next())
        forward.push_back(r);
    for (std::uint32_t r = order.last(); r != 0; r = order.previous())
        backward.insert(backward.begin(), r);
    EXPECT_EQ(forward, want);
    EXPECT_EQ(backward, want);
}

// Random 256-byte keys, two a page: a few thousand of them outgrow what the
// cache keeps decoded.
class WideKeys {
public:
    explicit WideKeys(unsigned seed) : random_(seed) {}
    std::string next() {
        std::string key(256, ' ');
        key.replace(0, 7, std::to_string(1000000 + random_() % 9000000));
        return key;
    }
    // Keys for records 1 to count, put into the model too.
    std::vector<KeyEntry> first(std::uint32_t count, Model& model) {
        std::vector<KeyEntry> entries;
        for (std::uint32_t recno = 1; recno <= count; ++recno) {
            entries.push_back({next(), recno});
            model.insert({entries.back().encodedKey, recno});
        }
        return entries;
    }

private:
    std::mt19937 random_;
};

struct Variant {
    bool unique;
    bool descending;
    bool bulkStart;
    int keySize;
};

void PrintTo(const Variant& v, std::ostream* out) {
    *out << (v.unique ? "unique" : "duplicates") << (v.descending ? " descending" : " ascending")
         << (v.bulkStart ? " built" : " empty") << " key " << v.keySize;
}

} // namespace

class NtxTree : public NtxTempDir, public ::testing::WithParamInterface<Variant> {};

TEST_P(NtxTree, RandomInsertsAndRemovesMatchTheModel) {
    const Variant v = GetParam();
    // Keys from a small alphabet, so that many are equal. Six-byte keys make
    // 62 keys a page and three levels; 256-byte keys two a page and a dozen
    // levels, where every change splits or merges.
    const int keySize = v.keySize;
    std::mt19937 random(v.unique * 2 + v.descending + 17);
    auto randomKey = [&] {
        std::string key(keySize, ' ');
        const int letters = int(random() % 4) + 1;
        for (int i = 0; i < letters; ++i)
            key[std::size_t(i)] = char('A' + random() % 5);
        return key;
    };
    Model model(ModelOrder{v.descending});
    // A unique order keeps the first record of a key and takes no other
    // record of that key in, even when the first one goes (as xBase does).
    auto modelInsert = [&](const std::string& key, std::uint32_t recno) {
        const auto it = model.lower_bound({key, 0});
        if (!v.unique || it == model.end() || it->first != key)
            model.insert({key, recno});
    };

    std::vector<KeyEntry> initial;
    std::uint32_t nextRecno = 1;
    if (v.bulkStart) {
        for (int i = 0; i < 3000; ++i) {
            initial.push_back({randomKey(), nextRecno});
            modelInsert(initial.back().encodedKey, nextRecno++);
        }
    }
    std::vector<std::pair<std::string, std::uint32_t>> live;
    for (const KeyEntry& e : initial)
        live.emplace_back(e.encodedKey, e.recno);
    Status status = Status::success();
    const auto path = dir / "TREE.NTX";
    auto file =
        NtxFile::create(path, ntxDefinition("KEY", keySize, 0, v.unique, v.descending), initial, status);
    ASSERT_TRUE(file) << status.message();
    expectSame(file->order(), model, "after the build");

    for (int round = 0; round < 6; ++round) {
        ASSERT_TRUE(file->beginUpdate().ok());
        for (int step = 0; step < 1500; ++step) {
            if (live.empty() || random() % 100 < (round % 2 == 0 ? 70u : 30u)) {
                const std::string key = randomKey();
                const std::uint32_t recno = nextRecno++;
                ASSERT_TRUE(file->order().insertKey(key, recno).ok());
                live.emplace_back(key, recno);
                modelInsert(key, recno);
            } else {
                const std::size_t at = random() % live.size();
                const auto [key, recno] = live[at];
                live[at] = live.back();
                live.pop_back();
                // A unique order never took a key it held already: that
                // entry is not there to remove.
                ASSERT_EQ(file->order().removeKey(key, recno).ok(), model.erase({key, recno}) == 1);
            }
        }
        ASSERT_TRUE(file->endUpdate().ok());
        expectSame(file->order(), model, "after a round");
        ASSERT_TRUE(file->order().verify().ok());

        file.reset();
        file = NtxFile::open(path, status);
        ASSERT_TRUE(file) << status.message();
        expectSame(file->order(), model, "after reopening");
    }
}

TEST_F(NtxTempDir, InsertsLeaveEveryLeafAtLeastTwoThirdsFull) {
    std::mt19937 random(4711);
    auto randomKey = [&] {
        std::string key(10, ' ');
        for (char& c : key)
            c = char('A' + random() % 26);
        return key;
    };
    std::vector<KeyEntry> initial;
    for (std::uint32_t r = 1; r <= 20000; ++r)
        initial.push_back({randomKey(), r});
    Status status = Status::success();
    const auto path = dir / "FILL.NTX";
    auto file = NtxFile::create(path, ntxDefinition("KEY", 10), initial, status);
    ASSERT_TRUE(file) << status.message();
    // Twice as many keys again, at random places: every leaf overflows.
    ASSERT_TRUE(file->beginUpdate().ok());
    for (std::uint32_t r = 20001; r <= 60000; ++r)
        ASSERT_TRUE(file->order().insertKey(randomKey(), r).ok());
    ASSERT_TRUE(file->endUpdate().ok());
    ASSERT_TRUE(file->order().verify().ok());
    ASSERT_EQ(file->order().entries().size(), 60000u);

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t root = ntxGet32(raw + 4);
    const std::size_t maxItems = NtxHeader::maxItemsFor(10);
    std::size_t leaves = 0;
    std::size_t fewest = maxItems;
    for (std::size_t offset = kNtxPageSize; offset + kNtxPageSize <= bytes.size(); offset += kNtxPageSize) {
        const unsigned char* page = raw + offset;
        const bool leaf = ntxGet32(page + ntxGet16(page + 2)) == 0; // the first item has no child page
        if (leaf && offset != root) {
            ++leaves;
            fewest = std::min<std::size_t>(fewest, ntxGet16(page));
        }
    }
    EXPECT_GT(leaves, 60000 / maxItems);
    EXPECT_GE(3 * fewest, 2 * maxItems - 2) << fewest << " of " << maxItems << " keys";
}

INSTANTIATE_TEST_SUITE_P(Orders, NtxTree,
                         ::testing::Values(Variant{false, false, false, 6}, Variant{false, false, true, 6},
                                           Variant{false, true, true, 6}, Variant{true, false, true, 6},
                                           Variant{true, true, false, 6}, Variant{false, false, true, 256},
                                           Variant{true, true, true, 256}),
                         [](const auto& info) {
                             return std::string(info.param.unique ? "Unique" : "Duplicates") +
                                    (info.param.descending ? "Descending" : "Ascending") +
                                    (info.param.bulkStart ? "Built" : "Empty") +
                                    std::to_string(info.param.keySize);
                         });

TEST_F(NtxTempDir, CursorWalksAndSeeksMatchTheModelOnADeepTree) {
    // 256-byte keys: two keys a page, so 3000 keys make a tree of 8 levels.
    Model model;
    std::vector<KeyEntry> entries;
    std::mt19937 random(5);
    for (std::uint32_t r = 1; r <= 3000; ++r) {
        std::string key(256, ' ');
        key.replace(0, 4, std::to_string(1000 + random() % 900));
        entries.push_back({key, r});
        model.insert({key, r});
    }
    Status status = Status::success();
    auto file = NtxFile::create(dir / "DEEP.NTX", ntxDefinition("UPPER(NAME)", 256), entries, status);
    ASSERT_TRUE(file) << status.message();
    IndexOrder& order = file->order();
    expectWalksBothWays(order, model);
    // Held exclusively, seeks search the pages' bytes without decoding them.
    for (const bool exclusive : {false, true})
        for (int prefix = 995; prefix <= 1905; prefix += 7) {
            file->setExclusive(exclusive);
            const std::string p = std::to_string(prefix).substr(0, prefix % 2 ? 3 : 4);
            const auto it = std::find_if(model.begin(), model.end(),
                                         [&](const auto& e) { return e.first.substr(0, p.size()) >= p; });
            const SeekResult r = order.seek(p);
            if (it == model.end()) {
                EXPECT_EQ(r.recno, 0u) << p;
                continue;
            }
            EXPECT_EQ(r.recno, it->second) << p;
            EXPECT_EQ(r.found, it->first.compare(0, p.size(), p) == 0) << p;
            // And on from there, a few steps each way.
            auto next = std::next(it);
            if (next != model.end()) {
                EXPECT_EQ(order.next(), next->second);
            }
            EXPECT_EQ(order.previous(), it->second);
        }
}

TEST_F(NtxTempDir, SeeksFindTheFirstKeyAtOrAfterTheirsWhereKeysShareLongBeginnings) {
    // Keys alike in their first bytes, and in groups alike over more than
    // eight bytes after them: a seek must look past the first differing
    // bytes of a page's keys to tell them apart, before and after a change.
    struct Form {
        const char* name;
        bool descending;
        std::string (*key)(std::uint32_t);
    };
    const Form forms[] = {
        {"spread", false,
         [](std::uint32_t n) {
             return "SAME" + std::to_string(1000000000u + n * 7919u % 900000u) + "      ";
         }},
        {"groups", false,
         [](std::uint32_t n) {
             return "G" + std::to_string(100000 + n / 40) + "-ABCDEFGH" + std::to_string(10 + n % 40);
         }},
        {"groups descending", true,
         [](std::uint32_t n) {
             return "G" + std::to_string(100000 + n / 40) + "-ABCDEFGH" + std::to_string(10 + n % 40);
         }},
    };
    for (const Form& form : forms) {
        Model model{ModelOrder{form.descending}};
        std::vector<KeyEntry> entries;
        for (std::uint32_t r = 1; r <= 6000; ++r) {
            entries.push_back({form.key(r), r});
            model.insert({entries.back().encodedKey, r});
        }
        const int keySize = int(entries.front().encodedKey.size());
        Status status = Status::success();
        auto file =
            NtxFile::create(dir / (std::string(form.name).substr(0, 6) + ".NTX"),
                            ntxDefinition("KEY", keySize, 0, false, form.descending), entries, status);
        ASSERT_TRUE(file) << status.message();
        IndexOrder& order = file->order();
        auto expectSeeksMatch = [&](const char* when) {
            for (auto e = model.begin(); e != model.end();
                 std::advance(e, std::min<long>(37, std::distance(e, model.end())))) {
                // The key itself, shorter and shorter beginnings of it, and
                // one just past it in the file's order.
                std::vector<std::string> wanted = {e->first};
                for (std::size_t size : {1, 5, 9, 12, 15, 17})
                    if (size < e->first.size())
                        wanted.push_back(e->first.substr(0, size));
                std::string past = e->first;
                past.back() = char(past.back() + (form.descending ? -1 : 1));
                wanted.push_back(past);
                for (const std::string& p : wanted) {
                    const auto it = std::find_if(model.begin(), model.end(), [&](const auto& m) {
                        const std::string begins = m.first.substr(0, p.size());
                        return form.descending ? begins <= p : begins >= p;
                    });
                    const SeekResult r = order.seek(p);
                    ASSERT_EQ(r.recno, it == model.end() ? 0u : it->second)
                        << form.name << " " << when << " " << p;
                    EXPECT_EQ(r.found, it != model.end() && it->first.compare(0, p.size(), p) == 0)
                        << form.name << " " << when << " " << p;
                }
            }
        };
        for (const bool exclusive : {true, false}) {
            file->setExclusive(exclusive);
            expectSeeksMatch("first");
            expectSeeksMatch("again");
        }
        // Keys that go between those the seeks met, then the seeks again.
        file->setExclusive(true);
        for (std::uint32_t r = 6001; r <= 6400; ++r) {
            std::string key = form.key((r - 6000) * 15);
            key.back() = char(key.back() + 1);
            model.insert({key, r});
            ASSERT_TRUE(order.insertKey(key, r).ok());
        }
        expectSeeksMatch("after inserts");
    }
}

TEST_F(NtxTempDir, StepByStepWalksStayRightWhilePagesLeaveTheBoundedCache) {
    // 256-byte keys, two a page: 8000 keys take about 4000 pages, twice what
    // the cache keeps decoded, so pages leave it (and their memory is decoded
    // into again) between the steps of a walk, also while keys change.
    WideKeys keys(11);
    Model model;
    std::uint32_t nextRecno = 8001;
    Status status = Status::success();
    auto file = NtxFile::create(dir / "WALK.NTX", ntxDefinition("KEY", 256), keys.first(8000, model), status);
    ASSERT_TRUE(file) << status.message();
    NtxOrder& order = file->order();

    expectWalksBothWays(order, model);

    // Forward again, with a key taken out ahead of the cursor and another put
    // in every few steps: each step gives what follows the current entry.
    auto at = model.begin();
    ASSERT_EQ(order.first(), at->second);
    for (int step = 1; std::next(at) != model.end(); ++step) {
        if (step % 7 == 0) {
            const auto ahead = std::next(at, std::min<std::ptrdiff_t>(5, std::distance(at, model.end()) - 1));
            if (ahead != at) {
                ASSERT_TRUE(order.removeKey(ahead->first, ahead->second).ok());
                model.erase(ahead);
            }
            const std::string key = keys.next();
            ASSERT_TRUE(order.insertKey(key, nextRecno).ok());
            model.insert({key, nextRecno++});
        }
        const auto following = std::next(at);
        if (following == model.end())
            break;
        ASSERT_EQ(order.next(), following->second) << "step " << step;
        at = following;
    }
    EXPECT_EQ(order.next(), 0u);
    expectSame(order, model, "after the walk");
    EXPECT_TRUE(order.verify().ok());
}

TEST_F(NtxTempDir, KeysInsertedEachInAnUpdateOfItsOwnKeepTheTreeWholeWhilePagesLeaveTheCache) {
    // 256-byte keys, two a page: the tree outgrows what the cache keeps
    // decoded, so pages leave it between the updates, and the pages the
    // splits make take the memory of pages that left.
    WideKeys keys(23);
    Model model;
    Status status = Status::success();
    auto file = NtxFile::create(dir / "EACH.NTX", ntxDefinition("KEY", 256), keys.first(3000, model), status);
    ASSERT_TRUE(file) << status.message();
    NtxOrder& order = file->order();
    for (std::uint32_t nextRecno = 3001; nextRecno <= 9000; ++nextRecno) {
        const std::string key = keys.next();
        ASSERT_TRUE(order.insertKey(key, nextRecno).ok()) << nextRecno;
        model.insert({key, nextRecno});
    }
    expectSame(order, model, "after the inserts");
    EXPECT_TRUE(order.verify().ok());
    file.reset();
    auto reopened = NtxFile::open(dir / "EACH.NTX", status);
    ASSERT_TRUE(reopened) << status.message();
    expectSame(reopened->order(), model, "reopened");
}

TEST_F(NtxTempDir, CursorFindsItsPlaceAfterTheTreeChanged) {
    std::vector<KeyEntry> entries;
    for (std::uint32_t r = 1; r <= 500; ++r)
        entries.push_back({encodeNtxKey(double(r * 2), 6, 0), r});
    Status status = Status::success();
    auto file = NtxFile::create(dir / "NR.NTX", ntxDefinition("NR", 6), entries, status);
    ASSERT_TRUE(file);
    NtxOrder& order = file->order();
    EXPECT_EQ(order.seek(encodeNtxKey(200.0, 6, 0)).recno, 100u);
    // Another key in between and the current key removed: the walk goes on
    // from where it stood.
    ASSERT_TRUE(order.insertKey(encodeNtxKey(201.0, 6, 0), 900).ok());
    EXPECT_EQ(order.next(), 900u);
    EXPECT_EQ(order.next(), 101u);
    ASSERT_TRUE(order.removeKey(encodeNtxKey(202.0, 6, 0), 101).ok());
    EXPECT_EQ(order.next(), 102u);
    EXPECT_EQ(order.previous(), 900u);
    ASSERT_TRUE(order.removeKey(encodeNtxKey(201.0, 6, 0), 900).ok());
    EXPECT_EQ(order.previous(), 100u);
    EXPECT_EQ(order.last(), 500u);
    EXPECT_EQ(order.next(), 0u);
    EXPECT_EQ(order.first(), 1u);
    EXPECT_EQ(order.previous(), 0u);
}

TEST_F(NtxTempDir, FreedPagesAreReusedAlsoWhenAnotherWriterLeftStaleKeysInThem) {
    std::vector<KeyEntry> entries;
    for (std::uint32_t r = 1; r <= 2000; ++r)
        entries.push_back({encodeNtxKey(double(r), 8, 0), r});
    Status status = Status::success();
    const auto path = dir / "FREE.NTX";
    auto file = NtxFile::create(path, ntxDefinition("NR", 8), entries, status);
    ASSERT_TRUE(file);
    for (std::uint32_t r = 1; r <= 1500; ++r)
        ASSERT_TRUE(file->order().removeKey(entries[r - 1].encodedKey, r).ok());
    file.reset();
    const auto sizeAfterRemoves = std::filesystem::file_size(path);

    // Give the first free page a key count and keys, as other writers leave them.
    std::fstream io(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char head[12];
    io.read(reinterpret_cast<char*>(head), sizeof head);
    const std::uint32_t freePage = ntxGet32(head + 8);
    ASSERT_NE(freePage, 0u);
    io.seekp(freePage);
    io.write("\x05\x00", 2);
    io.close();

    file = NtxFile::open(path, status);
    ASSERT_TRUE(file) << status.message();
    for (std::uint32_t r = 3001; r <= 3500; ++r)
        ASSERT_TRUE(file->order().insertKey(encodeNtxKey(double(r), 8, 0), r).ok());
    EXPECT_EQ(std::filesystem::file_size(path), sizeAfterRemoves); // no page added at the end
    EXPECT_EQ(file->order().entries().size(), 1000u);
    EXPECT_TRUE(file->order().verify().ok());
}

TEST_F(NtxTempDir, DescendingOrdersSeekTheFirstKeyInTheirOwnOrder) {
    const std::vector<KeyEntry> entries = {{"A   ", 1}, {"B1  ", 2}, {"B2  ", 3}, {"C   ", 4}, {"B2  ", 5}};
    Status status = Status::success();
    auto file = NtxFile::create(dir / "DESC.NTX", ntxDefinition("KEY", 4, 0, false, true), entries, status);
    ASSERT_TRUE(file);
    NtxOrder& order = file->order();
    std::vector<std::uint32_t> walk;
    for (std::uint32_t r = order.first(); r != 0; r = order.next())
        walk.push_back(r);
    EXPECT_EQ(walk, (std::vector<std::uint32_t>{4, 3, 5, 2, 1}));
    struct Case {
        const char* key;
        std::uint32_t recno;
        bool found;
    };
    const Case cases[] = {{"B", 3, true},   {"B1", 2, true}, {"BZ", 3, false},
                          {"AA", 1, false}, {"0", 0, false}, {"D", 4, false}};
    for (const bool exclusive : {false, true}) {
        file->setExclusive(exclusive);
        for (const Case& c : cases) {
            const SeekResult r = order.seek(c.key);
            EXPECT_EQ(r.recno, c.recno) << c.key << (exclusive ? " exclusive" : "");
            EXPECT_EQ(r.found, c.found) << c.key << (exclusive ? " exclusive" : "");
        }
    }
}
