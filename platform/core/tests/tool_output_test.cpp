/*
 * Checks that cutFileMessage names the file and, for a nonzero errno, adds the cause; with 0 the
 * sentence ends without one.
 */
#include "core/tool_output.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace tessarin;

namespace {

TEST(CutFileMessage, NamesTheFileAndTheCauseInGerman) {
    EXPECT_EQ(cutFileMessage("/daten/export.txt", EFBIG),
              "Die Datei \"/daten/export.txt\" konnte nicht vollständig geschrieben werden: Die Datei würde "
              "größer, als erlaubt ist.");
    EXPECT_EQ(cutFileMessage("a.png", 0), "Die Datei \"a.png\" konnte nicht vollständig geschrieben werden.");
}

} // namespace
