// The rules of the edge-signature and symbol pages as tables: what a corner
// representation stores, which controls a designation offers, when an angle
// is picked on the screen, and what the symbol preview shows.
#include "editor/styles/edge_signature_rules.h"
#include "editor/styles/symbol_rules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::editor {

namespace {

// Each of the three known representations maps to its stored pair and back again, so the two
// functions are inverses on these values.
TEST(EdgeSignatureRules, CornerRepresentationsAndWhatTheyStore) {
    struct Case {
        EdgeCorners corners;
        QString closed;
        int cornerElement;
    };
    for (const Case& c : {Case{EdgeCorners::Closed, "T", 0}, Case{EdgeCorners::WithElement, "F", 1},
                          Case{EdgeCorners::WithoutElement, "F", 0}}) {
        SCOPED_TRACE(int(c.corners));
        EXPECT_EQ(edgeCornerCode(c.corners), (EdgeCornerCode{c.closed, c.cornerElement}));
        EXPECT_EQ(edgeCornersOf(c.closed, c.cornerElement), c.corners);
    }
    // Records that hold no representation the page knows.
    struct Odd {
        QString closed;
        int cornerElement;
        EdgeCorners expected;
    };
    // Only an exact "T" means closed. Empty, blank and lower-case letters, unknown letters, and
    // corner numbers other than 0 and 1 all read as None.
    for (const Odd& c :
         {Odd{"", 0, EdgeCorners::None}, Odd{" ", 1, EdgeCorners::None}, Odd{"F", 2, EdgeCorners::None},
          Odd{"F", -1, EdgeCorners::None}, Odd{"t", 0, EdgeCorners::None}, Odd{"X", 1, EdgeCorners::None},
          // Closed is closed, whatever the corner number says.
          Odd{"T", 1, EdgeCorners::Closed}, Odd{"T", 7, EdgeCorners::Closed}}) {
        SCOPED_TRACE(c.closed.toStdString() + " " + std::to_string(c.cornerElement));
        EXPECT_EQ(edgeCornersOf(c.closed, c.cornerElement), c.expected);
    }
}

// Only topology 1 ever enables anything. Topologies 2, 3, 0 and 99 give all false, whatever the
// flags and corners.
TEST(EdgeSignatureRules, AHalfIsInUseForAreasWithABlockSignature) {
    struct Case {
        int topology;
        bool signature, boundary, wideNarrow;
        EdgeCorners corners;
        EdgeHalfEnabling expected; // half, minimum spacing, corner set
    };
    // The half is in use when any of signature, boundary or wide/narrow is set. Minimum spacing is
    // on only for a signature alone with closed corners. The corner set is on only with a corner
    // element. For example, {1, false, true, false, WithElement} gives {true, false, true}.
    const Case cases[] = {
        {1, true, false, false, EdgeCorners::Closed, {true, true, false}},
        {1, false, true, false, EdgeCorners::WithElement, {true, false, true}},
        {1, false, false, true, EdgeCorners::WithoutElement, {true, false, false}},
        {1, true, true, true, EdgeCorners::None, {true, false, false}},
        {1, false, false, false, EdgeCorners::Closed, {false, false, false}},
        {1, false, false, false, EdgeCorners::WithElement, {false, false, false}},
        {2, true, false, false, EdgeCorners::Closed, {false, false, false}},
        {3, false, true, false, EdgeCorners::WithElement, {false, false, false}},
        {0, true, false, false, EdgeCorners::Closed, {false, false, false}},
        {99, true, true, true, EdgeCorners::WithElement, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.topology << " " << c.signature << c.boundary << c.wideNarrow
                                          << " " << int(c.corners));
        EXPECT_EQ(edgeHalfEnabling(c.topology, c.signature, c.boundary, c.wideNarrow, c.corners), c.expected);
    }
}

TEST(SymbolRules, AnAngleHoldingPauInAnyCaseIsPickedOnTheScreen) {
    const QList<std::pair<QString, bool>> cases{
        {"pause", true}, {"Pause", true},  {"PAUSE", true},  {"pause     ", true}, {"  pau", true},
        {"xpaux", true}, {"0", false},     {"", false},      {"45", false},        {"P AU", false},
        {"pa", false},   {"päuse", false}, {"  0  ", false},
    };
    // The test is a case-insensitive search for "pau" anywhere in the text. So "xpaux" and "  pau"
    // count, while "P AU", "pa" and "päuse" do not, because the letters must be adjacent and
    // plain.
    for (const auto& [angle, picked] : cases) {
        SCOPED_TRACE(angle.toStdString());
        EXPECT_EQ(pickedOnScreen(angle), picked);
    }
}

// Topology 1 needs withSymbol, and without it every flag is off. Topology 3 always offers the
// block but never the options. onScreen turns off only the angle, not its frame, and scaled turns
// off only the factors. For example, {1, true, true, true} gives {true, true, true, false, true,
// false}.
TEST(SymbolRules, WhatADesignationOffers) {
    struct Case {
        int topology;
        bool withSymbol, onScreen, scaled;
        SymbolEnabling expected; // block, options, angle frame, angle, scale frame, factors
    };
    const Case cases[] = {
        {1, true, false, false, {true, true, true, true, true, true}},
        {1, true, true, true, {true, true, true, false, true, false}},
        {3, false, false, false, {true, false, true, true, true, true}},
        {3, true, true, false, {true, false, true, false, true, true}},
        {3, false, false, true, {true, false, true, true, true, false}},
        {1, false, false, false, {}},
        {2, true, false, false, {}},
        {0, true, false, false, {}},
        {99, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.topology << " " << c.withSymbol << c.onScreen << c.scaled);
        EXPECT_EQ(symbolEnabling(c.topology, c.withSymbol, c.onScreen, c.scaled), c.expected);
    }
}

TEST(SymbolRules, ThePreviewShowsTheDrawingOfTheFirstFolderThatHoldsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath("erster");
    const QString second = dir.filePath("zweiter");
    QDir().mkpath(first);
    QDir().mkpath(second);
    // The drawings are created empty, so whether a file counts as found depends only on its
    // presence, not on its content.
    for (const QString& path : {second + "/baum.dwg", second + "/ZAUN.DWG", first + "/ZAUN.DWG"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir().mkpath(first + "/ORDNER.DWG");
    // The list begins with a folder that does not exist, which is passed over. The second folder
    // has a trailing slash, and the expected paths below still show a single slash before the file
    // name.
    const QStringList folders{dir.filePath("fehlt"), first, second + "/"};

    struct Case {
        QString name;
        bool found;
        QString path;
    };
    // ZAUN exists in both folders, and the first folder in the list wins. A block that is not
    // found is given as its name in upper case with ".DWG", except when a folder of that name
    // exists, in which case that folder's path is returned.
    const Case cases[] = {
        // Found without regard to case, shown with the file's own name.
        {"BAUM", true, second + "/baum.dwg"},
        {"BAUM   ", true, second + "/baum.dwg"},
        {"ZAUN", true, first + "/ZAUN.DWG"},
        {"LAMPE", false, "LAMPE.DWG"},
        // A folder of the name is no drawing.
        {"ORDNER", false, first + "/ORDNER.DWG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const SymbolPreview preview = symbolPreview(folders, c.name);
        EXPECT_EQ(preview.found, c.found);
        EXPECT_EQ(preview.path, c.path);
        EXPECT_EQ(preview.toolTip,
                  c.found ? "Voransicht von " + c.path : c.path + " hat kein Voransichtsbild");
    }
    // With no folders at all, the tooltip is built from the bare file name.
    EXPECT_EQ(symbolPreview({}, "BAUM").toolTip, "BAUM.DWG hat kein Voransichtsbild");
}

} // namespace

} // namespace tessarin::editor
