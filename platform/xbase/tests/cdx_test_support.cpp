#include "cdx_test_support.h"

#include "xbase/cdx_node.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>

namespace tessarin::xbase::cdxtest {

TempDir::TempDir() {
    std::random_device rd;
    path_ =
        std::filesystem::temp_directory_path() / ("cdx-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path sharedDir() {
    return std::filesystem::path(TESSARIN_SHARED_DIR) / "xbase";
}

namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string run(const std::string& command, int& exitCode) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return output;
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    exitCode = ::pclose(pipe);
    return output;
}

} // namespace

std::vector<WalkedEntry> walkTag(const std::filesystem::path& file, const std::string& tag,
                                 const std::string& type, std::string* failure) {
    int exitCode = 0;
    std::string command = "perl " + quoted((sharedDir() / "conformance" / "walk_index.pl").string()) + " " +
                          quoted(file.string()) + " " + quoted(tag) + " " + type + " 2>/dev/null";
    std::string output = run(command, exitCode);
    if (exitCode != 0 && failure)
        *failure = "walk_index.pl failed with " + std::to_string(exitCode);
    std::vector<WalkedEntry> result;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        std::size_t bar = line.rfind('|');
        if (bar == std::string::npos)
            continue;
        WalkedEntry e;
        e.key = line.substr(0, bar);
        std::replace(e.key.begin(), e.key.end(), '\0', ' ');
        while (!e.key.empty() && e.key.back() == ' ')
            e.key.pop_back();
        e.recno = std::uint32_t(std::stoul(line.substr(bar + 1)));
        result.push_back(std::move(e));
    }
    return result;
}

std::vector<std::string> walkTagNames(const std::filesystem::path& file) {
    int exitCode = 0;
    std::string output = run("perl " + quoted((sharedDir() / "conformance" / "walk_index.pl").string()) +
                                 " " + quoted(file.string()) + " 2>/dev/null",
                             exitCode);
    std::vector<std::string> names;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            names.push_back(line);
    return names;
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
