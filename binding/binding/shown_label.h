#pragma once
// The words a window shows beside a control: a planner reads "Beschreibung",
// not the column BESCHR, so a box about what was typed names the control by
// them.
#include "binding/tessarin_binding_export.h"

#include <QString>

class QWidget;

namespace tessarin::binding {

// A check box's own text; the text of the label whose buddy `control` is;
// else the title of the group box that holds it as its only control for
// values; without access-key marks and a closing colon. "" when the window
// shows no such words.
TESSARIN_BINDING_EXPORT QString shownLabel(const QWidget* control);

} // namespace tessarin::binding
