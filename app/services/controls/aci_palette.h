#pragma once
// The 256-colour index palette of CAD drawings: 1 to 255 are colours with a
// fixed RGB value, 0 means "by block" and 256 "by layer".
#include "services/tessarin_app_services_export.h"

#include <QColor>
#include <QString>

namespace tessarin::controls {

inline constexpr int byBlockIndex = 0;
inline constexpr int byLayerIndex = 256;

bool isColorIndex(int index);
// The RGB value of 1..255; black for the meta colours and anything else.
TESSARIN_APP_SERVICES_EXPORT QColor aciColor(int index);
// "VonBlock", "VonLayer", the names of 1..7, else the number.
QString aciName(int index);

} // namespace tessarin::controls
