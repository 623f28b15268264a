#pragma once
// The rules of the symbol page: when the insertion angle is picked on the
// screen, which controls the user may edit for a designation, and what the
// block preview shows.
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <QStringList>

namespace tessarin::editor {

// An angle text stands for "picked on the screen" when it holds "PAU" in
// any case ("pause", "Pause"); trailing blanks do not count.
TESSARIN_APP_FEATURES_EXPORT bool pickedOnScreen(const QString& angle);

// Which parts of the symbol page may be edited.
struct SymbolEnabling {
    bool block = false;      // name, block choice, preview
    bool options = false;    // insertion options frame and its two boxes
    bool angleFrame = false; // angle frame and "picked on the screen"
    bool angle = false;      // "Grad:" and the angle box
    bool scaleFrame = false; // scaling frame and "scaled by the drawing scale"
    bool factors = false;    // the x and y factors
    bool operator==(const SymbolEnabling&) const = default;
};

// An area designation with a symbol (topology 1, `withSymbol`) offers
// everything; a point designation (topology 3) everything but the insertion
// options; the angle and the factors only while they are used.
TESSARIN_APP_FEATURES_EXPORT SymbolEnabling symbolEnabling(int topology, bool withSymbol, bool angleOnScreen,
                                                           bool scaledByDrawing);

// What the preview shows for a block name: the drawing found in the first
// of `folders` that holds it, or nothing.
struct SymbolPreview {
    QString path; // the drawing's path as composed (also when not found)
    bool found = false;
    QString toolTip; // "Voransicht von <path>" or "<path> hat kein Voransichtsbild"
};
TESSARIN_APP_FEATURES_EXPORT SymbolPreview symbolPreview(const QStringList& folders,
                                                         const QString& blockName);

} // namespace tessarin::editor
