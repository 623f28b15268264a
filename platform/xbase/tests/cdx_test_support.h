#pragma once
// Helpers of the CDX tests: the independent reader's view of a tag, and the
// expected entries of a tag.
#include "xbase/index_order.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessarin::xbase::cdxtest {

// Runs the Perl walker on one tag and answers its "key|recno" lines as
// entries, with the NUL it writes for inherited blanks turned into blanks.
// `type` is "char" or "num"; numbers come back as the walker prints them.
struct WalkedEntry {
    std::string key;
    std::uint32_t recno = 0;
    friend bool operator==(const WalkedEntry&, const WalkedEntry&) = default;
    friend void PrintTo(const WalkedEntry& e, std::ostream* os) { *os << '"' << e.key << "\"|" << e.recno; }
};
std::vector<WalkedEntry> walkTag(const std::filesystem::path& file, const std::string& tag,
                                 const std::string& type, std::string* failure = nullptr);
std::vector<std::string> walkTagNames(const std::filesystem::path& file);

// Every leaf page of every tag of the file compared with the page that
// encoding its entries anew gives, and its neighbour links with the leaves
// beside it in key order: "" when all hold, else which page of which tag
// differs (or could not be read).
std::string leafPageFault(const std::filesystem::path& file);

// The record numbers of a tag in its key order, read by a reader of the
// file's bytes written here after the published layout, independent of the
// engine: from the tag directory to the tag's header, down the first
// children to the first leaf, then along the leaves' right links (backwards
// for a descending tag). A tag that cannot be read so answers nullopt and
// says why in `failure`.
std::optional<std::vector<std::uint32_t>>
readTagRecords(const std::filesystem::path& file, const std::string& tag, std::string* failure = nullptr);

// Entries sorted the way the tag stores them (by key, then record number).
std::vector<KeyEntry> sortedEntries(std::vector<KeyEntry> entries);
// Character entries as the walker prints them: trailing blanks dropped.
std::vector<WalkedEntry> asWalked(const std::vector<KeyEntry>& entries);

} // namespace tessarin::xbase::cdxtest
