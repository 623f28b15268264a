#include "editor/tree_placement.h"

#include <gtest/gtest.h>

namespace tessarin::editor {

namespace {

// "code<parent" for a real item, "[code]<parent" for a placeholder; the
// root is "".
QStringList shape(const QStringList& codes) {
    QStringList result;
    for (const TreePlace& place : placeCodes(codes)) {
        const QString item = place.placeholder ? QStringLiteral("[%1]").arg(place.code) : place.code;
        result << item + QLatin1Char('<') + place.parent;
    }
    return result;
}

struct PlacementCase {
    const char* name;
    QStringList codes;
    QStringList expected;
};

// Names each case in the test's name, which stays the same from run to run.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class TreePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TreePlacementTest, ItemsHangUnderTheirOwnHeadings) {
    EXPECT_EQ(shape(GetParam().codes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TreePlacementTest,
    ::testing::Values(
        PlacementCase{"ChaptersGroupsAndItems",
                      {"01000", "01100", "01101", "01102", "01200", "01201", "02000", "02001"},
                      {"01000<", "01100<01000", "01101<01100", "01102<01100", "01200<01000", "01201<01200",
                       "02000<", "02001<02000"}},
        // A group heading after another chapter whose own chapter heading is
        // missing does not slip under the previous chapter.
        PlacementCase{"MissingChapterHeading",
                      {"02000", "02001", "03100", "03101"},
                      {"02000<", "02001<02000", "[03000]<", "03100<03000", "03101<03100"}},
        PlacementCase{"ItemBeforeAnyHeading", {"00001", "01000"}, {"[00000]<", "00001<00000", "01000<"}},
        // An item of a group whose heading is missing goes under its chapter,
        // not under the chapter's previous group.
        PlacementCase{"MissingGroupHeading",
                      {"05000", "05100", "05201", "05010"},
                      {"05000<", "05100<05000", "05201<05000", "05010<05000"}},
        PlacementCase{"EmptyCodesAreLeftOut", {"", "07000", "", "07001"}, {"07000<", "07001<07000"}},
        PlacementCase{"EmptyCatalogue", {}, {}}));

} // namespace

} // namespace tessarin::editor
