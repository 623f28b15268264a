/*
 * Converts corner representations to and from the record's closed flag and corner-element number,
 * and decides which controls of one page half may be edited.
 */
#include "editor/styles/edge_signature_rules.h"

namespace tessarin::editor {

EdgeCornerCode edgeCornerCode(EdgeCorners corners) {
    switch (corners) {
    case EdgeCorners::Closed:
        return {QStringLiteral("T"), 0};
    case EdgeCorners::WithElement:
        return {QStringLiteral("F"), 1};
    case EdgeCorners::WithoutElement:
        return {QStringLiteral("F"), 0};
    case EdgeCorners::None:
        break;
    }
    // None, and any value outside the enum, give an empty flag and 0, which edgeCornersOf reads
    // back as None.
    return {};
}

EdgeCorners edgeCornersOf(const QString& closed, int cornerElement) {
    if (closed == QLatin1String("T")) {
        // A "T" flag counts as closed whatever the corner-element number holds.
        return EdgeCorners::Closed;
    }
    if (closed == QLatin1String("F")) {
        if (cornerElement == 1) {
            return EdgeCorners::WithElement;
        }
        if (cornerElement == 0) {
            return EdgeCorners::WithoutElement;
        }
    }
    return EdgeCorners::None;
}

EdgeHalfEnabling edgeHalfEnabling(int topology, bool signature, bool boundary, bool wideNarrow,
                                  EdgeCorners corners) {
    EdgeHalfEnabling enabling;
    enabling.half = topology == 1 && (signature || boundary || wideNarrow);
    // Both sub-controls require the half itself, so with topology 2 or 3 all three stay false.
    enabling.minimumSpacing = enabling.half && corners == EdgeCorners::Closed;
    enabling.cornerSet = enabling.half && corners == EdgeCorners::WithElement;
    return enabling;
}

} // namespace tessarin::editor
