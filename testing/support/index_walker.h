#pragma once
// The independent index reader (testing/data/xbase/walk_index.pl, Perl's
// XBase::Index): what another program sees in an NTX file or a CDX tag.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarin::testing {

// True when Perl and XBase::Index are installed.
bool indexWalkerAvailable();

// The walker's "key|recno" lines, split at the last bar, in its order.
// `arguments` follow the file: a tag name and/or the key type
// ("char", "num", "date"). `exitCode` gets the walker's wait status.
std::vector<std::pair<std::string, std::uint32_t>>
walkIndex(const std::filesystem::path& file, const std::vector<std::string>& arguments, int& exitCode);

// The same one entry at a time, as the walker prints it, so that a file of
// millions of keys is checked without holding them; answers the walker's
// wait status.
int walkIndexEach(const std::filesystem::path& file, const std::vector<std::string>& arguments,
                  const std::function<void(std::string_view key, std::uint32_t recno)>& each);

// The walker's output lines as they are (the tag list of a CDX file).
std::vector<std::string> walkIndexLines(const std::filesystem::path& file);

} // namespace tessarin::testing
