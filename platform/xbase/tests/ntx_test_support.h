#pragma once
// Helpers of the NTX tests: a private temporary folder, the independent
// reader (Perl XBase::Index through walk_index.pl), and keys in the forms the
// tests use.
#include "xbase/index_drivers.h"
#include "xbase/ntx_key_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessarin::xbase::testing {

class NtxTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("ntx-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        for (char& c : dirName())
            c = (c == '/') ? '_' : c;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string& dirName() { return name_ = dir.filename().string(); }
    std::filesystem::path dir;

private:
    std::string name_;
};

inline OrderDefinition ntxDefinition(std::string expression, int keyLength, int decimals = 0,
                                     bool unique = false, bool descending = false) {
    OrderDefinition d;
    d.keyExpression = std::move(expression);
    d.keyLength = keyLength;
    d.decimals = decimals;
    d.unique = unique;
    d.descending = descending;
    return d;
}

// "key|recno" lines as the independent reader prints them, in its order.
inline std::vector<std::pair<std::string, std::uint32_t>> walkWithPerl(const std::filesystem::path& file,
                                                                       const std::string& type) {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    const std::string command = "perl " + std::string(TESSARIN_SHARED_DIR) +
                                "/xbase/conformance/walk_index.pl '" + file.string() + "' " + type +
                                " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::string line;
    int c;
    while ((c = std::fgetc(pipe)) != EOF) {
        if (c != '\n') {
            line.push_back(char(c));
            continue;
        }
        const auto bar = line.rfind('|');
        if (bar != std::string::npos)
            out.emplace_back(line.substr(0, bar), std::uint32_t(std::stoul(line.substr(bar + 1))));
        line.clear();
    }
    ::pclose(pipe);
    return out;
}

inline bool perlReaderAvailable() {
    return std::system("perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0;
}

} // namespace tessarin::xbase::testing
