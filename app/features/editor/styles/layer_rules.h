#pragma once
// The rules of the layer page as plain functions: which of the four layer
// sets a record lets the user edit, how a colour index is stored and
// checked, the line weights offered, and the characters a layer name may
// not hold.
#include "editor/editor_state.h"
#include "features/tessarin_app_features_export.h"

#include <QChar>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace tessarin::editor {

// Which layer sets are editable: boundaries (G), black-and-white (S),
// colour (F) and neutral (N). `anything` is false when nothing on the page
// may be edited at all.
struct LayerSets {
    bool anything = false;
    bool boundary = false;
    bool blackWhite = false;
    bool colour = false;
    bool neutral = false;

    bool operator==(const LayerSets&) const = default;
};

// The sets the record of `state` lets the user edit. The answer depends on
// that record alone: a line whose mode is none of the known ones counts as
// a plain line, and the neutral set is open whenever elements go on the
// neutral layer.
TESSARIN_APP_FEATURES_EXPORT LayerSets layerSetsFor(const EditorState& state);

// A colour index as the record stores it: three characters, right-aligned.
TESSARIN_APP_FEATURES_EXPORT QString colorFieldText(int index);

// A colour index that may not be stored: 0 ("VonBlock"), 256 ("VonLayer")
// or anything outside 1 to 255.
struct RefusedColor {
    QString name; // how the warning names it
};
TESSARIN_APP_FEATURES_EXPORT std::optional<RefusedColor> refusedColor(int index);

// The colour index a stored field stands for: empty is colour 7, a number
// is that index (also one the user could not have chosen), anything else 0.
// Nothing is refused here: a stored colour is shown as it is.
TESSARIN_APP_FEATURES_EXPORT int storedColorIndex(const QString& fieldText);

// The colour used instead of a refused one.
inline constexpr int ReplacementColor = 7;

// The warning for a refused colour.
TESSARIN_APP_FEATURES_EXPORT QString refusedColorText(const RefusedColor& refused);

// The line weights offered, in order: text shown and value stored
// (hundredths of a millimetre, -1 for "Vorgabe").
TESSARIN_APP_FEATURES_EXPORT const QList<std::pair<QString, int>>& lineWeights();
// The value of the entry "Vorgabe", which also stands for a weight never set.
inline constexpr int DefaultLineWeight = -1;

// The characters a layer name may not hold, in the order they are looked for.
TESSARIN_APP_FEATURES_EXPORT const QString& refusedLayerNameCharacters();
// The first of them that `name` (trimmed) holds, in that order.
TESSARIN_APP_FEATURES_EXPORT std::optional<QChar> firstRefusedCharacter(const QString& name);
// The trimmed name without any occurrence of `refused`.
TESSARIN_APP_FEATURES_EXPORT QString withoutCharacter(const QString& name, QChar refused);

} // namespace tessarin::editor
