#include "fennick/str_arr.h"

#include <gtest/gtest.h>

namespace {

TEST(StrArr, SplitsIntoPiecesKeepingEmptyOnes) {
    struct Case {
        QString text, separator;
        QStringList pieces;
    };
    const Case cases[] = {
        {"a;b;c", ";", {"a", "b", "c"}},
        {"a;;b", ";", {"a", "", "b"}},
        {"a;", ";", {"a", ""}},
        {";a", ";", {"", "a"}},
        {"abc", ";", {"abc"}},
        {"", ";", {}},
        {"a, b,c", ",", {"a", " b", "c"}},
        {"x\r\ny\r\n", "\r\n", {"x", "y", ""}},
        {"a;b", "", {"a;b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrArr(c.text, c.separator).AStrings(), c.pieces) << c.text.toStdString();
}

} // namespace
