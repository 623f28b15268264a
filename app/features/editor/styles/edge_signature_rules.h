#pragma once
// The rules of the edge-signature page: how a corner representation is
// stored in the record, and which controls of one half of the page the user
// may edit for a designation.
#include "features/tessarin_app_features_export.h"

#include <QString>

namespace tessarin::editor {

// The corner representations, numbered as the page's radio groups number
// them; None when the record holds none of them.
enum class EdgeCorners { None = 0, Closed = 1, WithElement = 2, WithoutElement = 3 };

// What a representation stores: the closed flag ("T" or "F") and whether a
// corner element is drawn (1 or 0).
struct EdgeCornerCode {
    QString closed;
    int cornerElement = 0;
    bool operator==(const EdgeCornerCode&) const = default;
};

TESSARIN_APP_FEATURES_EXPORT EdgeCornerCode edgeCornerCode(EdgeCorners corners);
// The representation a record stores; None for a closed flag other than
// "T" and "F", or an open one whose corner-element number is not 0 or 1.
TESSARIN_APP_FEATURES_EXPORT EdgeCorners edgeCornersOf(const QString& closed, int cornerElement);

// Which parts of one half may be edited.
struct EdgeHalfEnabling {
    bool half = false;           // block, spacings, offset, representation
    bool minimumSpacing = false; // only with the closed representation
    bool cornerSet = false;      // corner block, take-over, rotate: only with a corner element
    bool operator==(const EdgeHalfEnabling&) const = default;
};

// A half is in use for an area designation (topology 1) whose version is
// drawn with an edge signature with blocks, a boundary signature or the
// wide/narrow representation.
TESSARIN_APP_FEATURES_EXPORT EdgeHalfEnabling edgeHalfEnabling(int topology, bool signature, bool boundary,
                                                               bool wideNarrow, EdgeCorners corners);

} // namespace tessarin::editor
