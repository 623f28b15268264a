#include "cdx_test_support.h"

#include "support/index_walker.h"
#include "xbase/cdx_node.h"

#include <algorithm>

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
