#include "cdx_test_support.h"

#include "support/index_walker.h"
#include "xbase/cdx_index_file.h"
#include "xbase/cdx_node.h"
#include "xbase/index_drivers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace tessarin::xbase::cdxtest {

std::vector<WalkedEntry> walkTag(const std::filesystem::path& file, const std::string& tag,
                                 const std::string& type, std::string* failure) {
    int exitCode = 0;
    std::vector<WalkedEntry> result;
    for (auto& [key, recno] : tessarin::testing::walkIndex(file, {tag, type}, exitCode)) {
        WalkedEntry e{std::move(key), recno};
        std::replace(e.key.begin(), e.key.end(), '\0', ' ');
        while (!e.key.empty() && e.key.back() == ' ')
            e.key.pop_back();
        result.push_back(std::move(e));
    }
    if (exitCode != 0 && failure)
        *failure = "walk_index.pl failed with " + std::to_string(exitCode);
    return result;
}

std::vector<std::string> walkTagNames(const std::filesystem::path& file) {
    return tessarin::testing::walkIndexLines(file);
}

namespace {

// The leaves below `offset` in key order, each checked against its page
// encoded anew; "" or what is wrong.
std::string collectLeaves(const std::string& bytes, const CdxKeyFormat& format, std::uint32_t offset,
                          std::set<std::uint32_t>& seen,
                          std::vector<std::pair<std::uint32_t, CdxNode>>& leaves) {
    const std::string page = "page " + std::to_string(offset);
    if (!seen.insert(offset).second || std::uint64_t(offset) + kCdxPageSize > bytes.size())
        return page + " twice or past the end";
    CdxNode node;
    if (!decodeCdxNode(bytes.data() + offset, format, bytes.size(), node))
        return page + " damaged";
    if (!node.isLeaf()) {
        for (const CdxNodeEntry& e : node.entries)
            if (std::string fault = collectLeaves(bytes, format, e.child, seen, leaves); !fault.empty())
                return fault;
        return {};
    }
    std::string again(kCdxPageSize, '\0');
    if (!encodeCdxNode(node, format, again.data()) ||
        again != std::string_view(bytes.data() + offset, kCdxPageSize))
        return page + " is not as encoding its entries gives";
    leaves.emplace_back(offset, std::move(node));
    return {};
}

} // namespace

std::string leafPageFault(const std::filesystem::path& file) {
    Status status = Status::success();
    auto index = openCdxFile(file, status);
    if (!index)
        return status.message();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (IndexOrder* order : index->orders()) {
        CdxTree& tree = static_cast<CdxOrder*>(order)->tree();
        const std::string tag = "tag " + order->definition().tagName + ": ";
        std::set<std::uint32_t> seen;
        std::vector<std::pair<std::uint32_t, CdxNode>> leaves;
        if (std::string fault = collectLeaves(bytes, tree.format(), tree.header().root, seen, leaves);
            !fault.empty())
            return tag + fault;
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            const std::uint32_t left = i > 0 ? leaves[i - 1].first : kCdxNoPage;
            const std::uint32_t right = i + 1 < leaves.size() ? leaves[i + 1].first : kCdxNoPage;
            if (leaves[i].second.left != left || leaves[i].second.right != right)
                return tag + "leaf " + std::to_string(leaves[i].first) + " links to other neighbours";
        }
    }
    return {};
}

std::vector<KeyEntry> sortedEntries(std::vector<KeyEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const KeyEntry& a, const KeyEntry& b) {
        return compareCdxKeys(a.encodedKey, a.recno, b.encodedKey, b.recno) < 0;
    });
    return entries;
}

std::vector<WalkedEntry> asWalked(const std::vector<KeyEntry>& entries) {
    std::vector<WalkedEntry> out;
    for (const KeyEntry& e : entries) {
        std::string key = e.encodedKey;
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        out.push_back({key, e.recno});
    }
    return out;
}

} // namespace tessarin::xbase::cdxtest
