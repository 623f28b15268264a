#pragma once
// Helpers of the NTX tests: a private temporary folder, the independent
// reader (Perl XBase::Index through walk_index.pl), and keys in the forms the
// tests use.
#include "support/index_walker.h"
#include "xbase/index_drivers.h"
#include "xbase/ntx_key_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessarin::xbase::ntxtest {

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
    int exitCode = 0;
    return tessarin::testing::walkIndex(file, {type}, exitCode);
}

inline bool perlReaderAvailable() {
    return tessarin::testing::indexWalkerAvailable();
}

} // namespace tessarin::xbase::ntxtest
