/*
 * Checks how an execute string splits at its first bar into an upper-cased word and an untouched
 * argument. It also checks that `ddeName` upper-cases a name and leaves a sharp s as it is.
 * Finally, it checks that `ddeAnswer` drops only leading blanks.
 */
#include "dde/dde_command.h"

#include <gtest/gtest.h>

using tessarin::dde::ddeAnswer;
using tessarin::dde::ddeName;
using tessarin::dde::splitCommand;

TEST(Conversation, ExecuteStringsSplitAtTheFirstBar) {
    struct Case {
        QString sent, word, argument;
    };
    const Case cases[] = {
        {"info|Zeile 1|Zeile 2", "INFO", "Zeile 1|Zeile 2"},
        {"Copy", "COPY", "Copy"},
        {"System|Logging|1", "SYSTEM", "Logging|1"},
        {" skip |x", " SKIP ", "x"}, // no trimming: words compare exactly
        {"|leer", "", "leer"},
        {"größe|ä", "GRÖßE", "ä"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // For "" the word and the argument are both empty; for "Copy", with no bar, the argument
        // is the whole string in its original case.
        const auto command = splitCommand(c.sent);
        EXPECT_EQ(command.word, c.word) << c.sent.toStdString();
        EXPECT_EQ(command.argument, c.argument) << c.sent.toStdString();
    }
}

TEST(Conversation, NamesUpperCasedAnswersWithoutLeadingBlanks) {
    EXPECT_EQ(ddeName("vuv-pfad"), "VUV-PFAD");
    EXPECT_EQ(ddeName("straße"), "STRAßE"); // sharp s stays, as in the fixed map
    EXPECT_EQ(ddeAnswer("   12.50  "), "12.50  ");
    // An answer of blanks only becomes empty, because every blank is a leading one.
    EXPECT_EQ(ddeAnswer("   "), "");
}
