#pragma once
// Numbers as a German reader reads them, the same wherever the program shows,
// copies or prints one: a decimal comma, a point between thousands, a fixed
// number of decimals; whatever locale the program runs under. Files keep
// their own notation and never use these.
#include "gui/tessarin_gui_export.h"
#include <QString>

namespace tessarin::gui {

// "21.419,00" for (21419, 2); never "-0".
TESSARIN_GUI_EXPORT QString germanNumber(double value, int decimals);

// A count of bytes in whole kilobytes with the unit: "48.864 KB".
TESSARIN_GUI_EXPORT QString germanKilobytes(qint64 bytes);

} // namespace tessarin::gui
