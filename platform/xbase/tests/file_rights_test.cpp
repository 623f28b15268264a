// A table packed, or an index file built anew, is the file every name and
// every user had: owner (where the packing process may set it), group, mode,
// POSIX ACL and extended attributes stay, every name leads to the packed
// records; where that cannot be, the pack is refused before it writes.
// Users other than root are children of the test that became another user.
#include "support/child_process.h"
#include "support/office_rights.h"
#include "support/temp_folder.h"
#include "xbase/table.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace tessarin::xbase {
namespace {

using tessarin::testing::kGroupMember;
using tessarin::testing::kMembersOwnGroup;
using tessarin::testing::kOfficeGroup;
using tessarin::testing::kOfficeOwner;
using tessarin::testing::officeAccessList;
using tessarin::testing::RightsSeen;
using tessarin::testing::rightsSeen;
using tessarin::testing::TempFolder;

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class KeptRights : public ::testing::TestWithParam<std::string> {
protected:
    bool cdx() const { return GetParam() == "DBFCDX"; }
    std::filesystem::path table() const { return dir / "PACK.DBF"; }
    std::vector<std::filesystem::path> indexFiles() const {
        if (cdx())
            return {dir / "PACK.CDX"};
        return {dir / "NAME.NTX", dir / "NR.NTX"};
    }

    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can give the files to other users and run the pack as one of them";
        ASSERT_TRUE(Table::create(table(), {{"NAME", 'C', 20, 0}, {"NR", 'N', 6, 0}}, GetParam()));
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{false, false, GetParam()}, st);
        ASSERT_TRUE(t) << st.message();
        for (int i = 1; i <= 300; ++i) {
            ASSERT_TRUE(t->appendRecord({{1, Value("Name " + std::to_string(i * 7 % 301))}, {2, Value(i)}}));
            if (i % 3 == 0) {
                ASSERT_TRUE(t->deleteRecord());
            }
        }
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)"));
        ASSERT_TRUE(t->createOrder("NR", cdx() ? "" : "NR", "NR"));
        ASSERT_TRUE(t->close());
        // An office's shared folder: the group writes every file.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
        for (const auto& file : filesOfTheTable())
            giveToTheOffice(file);
    }

    std::vector<std::filesystem::path> filesOfTheTable() const {
        std::vector<std::filesystem::path> files = indexFiles();
        files.push_back(table());
        return files;
    }

    static void giveToTheOffice(const std::filesystem::path& file) {
        if (const int error = tessarin::testing::giveToTheOffice(file); error == ENOTSUP)
            GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes or POSIX ACL";
        else
            ASSERT_EQ(error, 0) << "the rights of " << file << " cannot be set: " << std::strerror(error);
        ASSERT_EQ(rightsSeen(file).mode, mode_t(0664)) << "the ACL gives the mode";
    }

    std::unique_ptr<Table> openWithOrders(Status& st) const {
        auto t = Table::open(table(), OpenOptions{false, false, GetParam()}, st);
        if (t && !cdx())
            for (const auto& index : indexFiles())
                if (!(st = t->setIndex(index)))
                    return nullptr;
        return t;
    }

    // Packs as the user with these groups; 0 packed, 1 refused saying the
    // cause, 2 otherwise.
    int packAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::string& cause) const {
        return tessarin::testing::exitStatusAsUser(uid, gid, groups, [&] {
            Status st = Status::success();
            auto t = openWithOrders(st);
            if (t && (st = t->pack()) && (st = t->close()))
                return 0;
            std::fprintf(stderr, "%s\n", st.message().c_str());
            return st.message().find(cause) != std::string::npos ? 1 : 2;
        });
    }

    std::uint32_t recordsInTable() const {
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{true, true, GetParam()}, st);
        return t ? t->recCount() : 0;
    }

    std::set<std::string> names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder dir{tessarin::testing::folderEveryUserReaches()};
};

TEST_P(KeptRights, APackedTableKeepsGroupModeAclAndAttributesAndItsOwnerWhereThePackerMaySetIt) {
    const std::map<std::string, std::string> before = [&] {
        std::map<std::string, std::string> bytes;
        for (const auto& file : filesOfTheTable())
            bytes[file.string()] = contentOf(file);
        return bytes;
    }();
    for (const auto& c : tessarin::testing::officeWriters()) {
        SCOPED_TRACE(c.who);
        for (const auto& [file, bytes] : before) {
            { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
            giveToTheOffice(file);
        }
        const std::set<std::string> namesBefore = names();
        RightsSeen expected = rightsSeen(table());
        expected.owner = c.ownerAfter;
        ASSERT_EQ(packAs(c.uid, c.gid, c.groups, ""), 0);
        EXPECT_EQ(recordsInTable(), 200u);
        EXPECT_EQ(rightsSeen(table()), expected);
        EXPECT_EQ(names(), namesBefore);
        // The index files are built where they lie: they stay as they were.
        for (const auto& index : indexFiles()) {
            RightsSeen office = expected;
            office.owner = kOfficeOwner;
            EXPECT_EQ(rightsSeen(index), office) << index;
        }
    }
}

TEST_P(KeptRights, APackThatCannotGiveTheTableItsGroupOrThatWouldLeaveANameBehindIsRefusedBeforeItWrites) {
    // Another user, no member of the group, whom the ACL lets write too.
    const std::string wider = officeAccessList(6);
    for (const auto& file : filesOfTheTable())
        ASSERT_EQ(::setxattr(file.c_str(), "system.posix_acl_access", wider.data(), wider.size(), 0), 0);
    std::map<std::string, std::string> before;
    for (const auto& file : filesOfTheTable())
        before[file.string()] = contentOf(file);
    std::set<std::string> namesBefore = names();
    EXPECT_EQ(packAs(kGroupMember, kMembersOwnGroup, {kMembersOwnGroup}, "Die Gruppe 8765"), 1);
    for (const auto& [file, bytes] : before)
        EXPECT_TRUE(contentOf(file) == bytes) << file << " was written";
    EXPECT_EQ(names(), namesBefore);

    // A second name of the table, which would go on showing the old records.
    std::filesystem::create_hard_link(table(), dir / "ZWEITER.DBF");
    namesBefore = names();
    EXPECT_EQ(packAs(0, 0, {}, "2 Namen"), 1);
    for (const auto& [file, bytes] : before)
        EXPECT_TRUE(contentOf(file) == bytes) << file << " was written";
    EXPECT_EQ(names(), namesBefore);
}

// A folder whose default ACL gives every new file an ACL of its own: the
// packed table has none where the table had none.
TEST_P(KeptRights, APackedTableTakesNoAclFromItsFoldersDefault) {
    for (const char* attribute : {"system.posix_acl_access", "user.herkunft"})
        ASSERT_EQ(::removexattr(table().c_str(), attribute), 0) << attribute;
    ASSERT_EQ(::chmod(table().c_str(), 0640), 0);
    ASSERT_EQ(tessarin::testing::giveDefaultAccessList(dir.path()), 0) << std::strerror(errno);
    const RightsSeen before = rightsSeen(table());
    ASSERT_EQ(before.attributes.size(), 0u);
    ASSERT_EQ(packAs(0, 0, {}, ""), 0);
    EXPECT_EQ(recordsInTable(), 200u);
    EXPECT_EQ(rightsSeen(table()), before);
}

TEST_P(KeptRights, AnIndexFileMadeWhereNoneWasGetsTheTablesOwnerGroupModeAndAcl) {
    // As after the reorganisation, which deletes the index files for the
    // tables to build them again.
    for (const auto& index : indexFiles())
        std::filesystem::remove(index);
    ASSERT_EQ(::setxattr(table().c_str(), "user.herkunft", "nur die Tabelle", 15, 0), 0);
    Status st = Status::success();
    auto t = Table::open(table(), OpenOptions{false, false, GetParam()}, st);
    ASSERT_TRUE(t) << st.message();
    ASSERT_TRUE(st = t->createOrder("NAME", cdx() ? "" : "NAME", "UPPER(NAME)")) << st.message();
    ASSERT_TRUE(st = t->createOrder("NR", cdx() ? "" : "NR", "NR")) << st.message();
    ASSERT_TRUE(t->close());
    RightsSeen expected = rightsSeen(table());
    expected.attributes.erase("user.herkunft"); // what it says of the table's content is the table's
    for (const auto& index : indexFiles())
        EXPECT_EQ(rightsSeen(index), expected) << index;
}

INSTANTIATE_TEST_SUITE_P(Drivers, KeptRights, ::testing::Values("DBFNTX", "DBFCDX"));

} // namespace
} // namespace tessarin::xbase
