/*
 * Checks that StrArr splits a text at a separator string, keeping empty pieces, and that its piece
 * count matches the list it returns.
 */
#include "fennick/str_arr.h"

#include <gtest/gtest.h>

namespace tessarin::fennick {

namespace {

TEST(StrArr, SplitsIntoPiecesKeepingEmptyOnes) {
    struct Case {
        QString text, separator;
        QStringList pieces;
    };
    // An empty text gives no pieces at all, a trailing separator gives a trailing empty piece, and
    // an empty separator leaves the text whole.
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
    for (const Case& c : cases) {
        const StrArr split(c.text, c.separator);
        EXPECT_EQ(split.AStrings(), c.pieces) << c.text.toStdString();
        EXPECT_EQ(split.STRCOUNT(), c.pieces.size()) << c.text.toStdString();
    }
}

} // namespace

} // namespace tessarin::fennick
