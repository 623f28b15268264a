#pragma once
// The representation codes of an area record's MODE and what they switch on
// in the editor's state: the code list in the area page's order, the test
// for a well-formed area mode, the mode an area starts with, and the flags
// of one version or both.
#include "editor/editor_state.h"
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <QStringList>

namespace tessarin::editor {

// The version of an area representation: black and white, or colour.
enum class AreaSide { BlackWhite, Colour };

// "FL", "HA", "RS", "PO", "BS", "US", "UM", "PS", "KO"; a code's position in
// this list (1 to 9) is also its preview picture.
TESSARIN_APP_FEATURES_EXPORT const QStringList& areaCodes();
// The position of `code` in areaCodes(), 0 when it is none of them.
int areaCodePosition(const QString& code);

// Five characters: a known code, "_", a known code (blanks around ignored).
TESSARIN_APP_FEATURES_EXPORT bool isAreaMode(const QString& mode);
// The mode an area gets when it has none of its own: the boundary only, in
// both versions.
QString defaultAreaMode();
// The code a version falls back to when the stored one is unknown.
QString defaultAreaCode();
// The mode of a point designation.
QString pointMode();

// The eight flags of one version: the flag of `code` on, the others off
// ("FL" and unknown codes switch all off).
void setSideFlags(EditorState& state, AreaSide side, const QString& code);
// Both versions' flags from a five-character mode.
void setAreaFlags(EditorState& state, const QString& mode);

} // namespace tessarin::editor
