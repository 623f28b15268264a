// The layer page's rules as functions: editable sets per topology and
// representation, colour storage and checks, the weight list, and the
// characters a layer name may not hold.
#include "editor/styles/layer_rules.h"

#include <gtest/gtest.h>

namespace tessarin::editor {

namespace {

struct Flags {
    int topology;
    int lineMode = 0;
    bool swKo = false, farbKo = false, swUm = false, farbUm = false;
    bool swNeutral = false, farbNeutral = false;
    bool noSymbol = true;
};

LayerSets setsOf(const Flags& f) {
    EditorState state;
    state.NTOPO = f.topology;
    state.LINIENTYP = f.lineMode;
    state.LSWKO = f.swKo;
    state.LFARBKO = f.farbKo;
    state.LSWUM = f.swUm;
    state.LFARBUM = f.farbUm;
    state.LSWNEUTRAL = f.swNeutral;
    state.LFARBNEUTRAL = f.farbNeutral;
    state.LNOSYMBOL = f.noSymbol;
    return layerSetsFor(state);
}

} // namespace

TEST(LayerRules, EditableSetsFollowTopologyAndRepresentations) {
    struct Case {
        const char* what;
        Flags flags;
        LayerSets sets; // anything, G, S, F, N
    };
    const Case cases[] = {
        {"chapter heading", {99}, {false, false, false, false, false}},
        {"group heading", {0}, {false, false, false, false, false}},
        {"area, hatch in both", {1}, {true, true, true, true, false}},
        {"area with symbol",
         {1, 0, false, false, false, false, false, false, false},
         {true, true, true, true, true}},
        {"area, b/w none", {1, 0, true}, {true, true, false, true, false}},
        {"area, colour boundary only", {1, 0, false, false, false, true}, {true, true, true, false, false}},
        {"area, b/w on neutral layer",
         {1, 0, false, false, false, false, true},
         {true, true, false, true, true}},
        {"area, colour on neutral layer",
         {1, 0, false, false, false, false, false, true},
         {true, true, true, false, true}},
        // Elements on the neutral layer need its set, whatever else the
        // record says.
        {"area, UM/UM, neutral, no symbol",
         {1, 0, false, false, true, true, true, false},
         {true, true, false, false, true}},
        {"area, UM/UM, no neutral, symbol",
         {1, 0, false, false, true, true, false, false, false},
         {true, true, false, false, true}},
        {"area, UM/UM, no neutral, no symbol",
         {1, 0, false, false, true, true},
         {true, true, false, false, false}},
        {"line MARKI", {2, 1}, {true, false, false, false, true}},
        {"line MARKI2", {2, 2}, {true, false, false, true, true}},
        {"line MARKI3", {2, 3}, {true, false, false, false, true}},
        // A line mode the line page does not know is drawn as a plain line;
        // the sets never depend on the record shown before.
        {"line, other mode", {2, 0}, {true, false, false, false, true}},
        {"point", {3}, {true, false, false, false, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setsOf(c.flags), c.sets) << c.what;
    }
}

TEST(LayerRules, ColoursAreStoredRightAlignedAndCheckedAlike) {
    EXPECT_EQ(colorFieldText(7), QStringLiteral("  7"));
    EXPECT_EQ(colorFieldText(12), QStringLiteral(" 12"));
    EXPECT_EQ(colorFieldText(255), QStringLiteral("255"));

    // Stored colours are read as they are, also those a choice refuses.
    const std::pair<const char*, int> stored[] = {
        {"  7", 7},   {" 12", 12}, {"255", 255}, {"", 7},      {"   ", 7}, {"  0", 0},
        {"256", 256}, {"abc", 0},  {"-3", -3},   {"300", 300}, {" 1x", 0},
    };
    for (const auto& [field, index] : stored) {
        EXPECT_EQ(storedColorIndex(QString::fromUtf8(field)), index) << field;
    }
    // A choice in the control is checked.
    EXPECT_EQ(refusedColor(0)->name, QStringLiteral("VonBlock"));
    EXPECT_EQ(refusedColor(256)->name, QStringLiteral("VonLayer"));
    EXPECT_FALSE(refusedColor(1).has_value());
    EXPECT_FALSE(refusedColor(255).has_value());
    EXPECT_EQ(
        refusedColorText(*refusedColor(256)),
        QStringLiteral("VonLayer ist keine gültige Auswahl!\r\nIch setze den Farbwert statt dessen auf 7"));
}

TEST(LayerRules, TheWeightListPairsTextAndValue) {
    const auto& weights = lineWeights();
    ASSERT_EQ(weights.size(), 25);
    const QList<std::pair<QString, int>> spots{{"Vorgabe", -1},  {"0.00 mm", 0},  {"0.05 mm", 5},
                                               {"0.09 mm", 9},   {"0.53 mm", 53}, {"1.06 mm", 106},
                                               {"1.58 mm", 158}, {"2.11 mm", 211}};
    for (const auto& spot : spots) {
        EXPECT_TRUE(weights.contains(spot)) << spot.first.toStdString();
    }
    EXPECT_EQ(weights.first().first, QStringLiteral("Vorgabe"));
    EXPECT_EQ(weights.last().second, 211);
    for (qsizetype i = 2; i < weights.size(); ++i) {
        EXPECT_LT(weights.at(i - 1).second, weights.at(i).second) << i;
    }
}

TEST(LayerRules, LayerNamesLoseTheFirstRefusedCharacterEverywhere) {
    EXPECT_EQ(refusedLayerNameCharacters().size(), 43);
    struct Case {
        const char* typed;
        const char* refused; // nullptr: the name stands
        const char* cleaned;
    };
    const Case cases[] = {
        {"bf-wohnen", nullptr, nullptr},
        {" bf-wohnen ", nullptr, nullptr}, // blanks at the ends are not looked at
        {"bf wohnen", " ", "bfwohnen"},
        {"a;b:c", ";", "ab:c"}, // the semicolon comes first in the list
        {"x.y.z", ".", "xyz"},
        {"+++", "+", ""},
        {"  a b  ", " ", "ab"},
        {"Straße", "ß", "Strae"},
        {"grün;", "ü", "grn;"},
        {"a€b", "€", "ab"},
        {"a\"b", "\"", "ab"},
        {"a\\b/c", "/", "a\\bc"}, // the solidus comes before the reverse solidus
        {"bg_01-x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const std::optional<QChar> refused = firstRefusedCharacter(typed);
        ASSERT_EQ(refused.has_value(), c.refused != nullptr) << c.typed;
        if (refused) {
            EXPECT_EQ(QString(*refused), QString::fromUtf8(c.refused)) << c.typed;
            EXPECT_EQ(withoutCharacter(typed, *refused), QString::fromUtf8(c.cleaned)) << c.typed;
        }
    }
}

} // namespace tessarin::editor
