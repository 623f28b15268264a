#pragma once
// A control loses the keys without being left when a box opens over its
// window (the question on closing it): what was typed there is neither
// written nor refused then, as the box's answer decides about it.
#include "binding/tessarin_binding_export.h"

class QFocusEvent;
class QWidget;

namespace tessarin::binding {

// Whether `out`, a focus-out event of `control`, gives the keys to a modal
// box other than the control's own window.
TESSARIN_BINDING_EXPORT bool focusGoesToABoxOver(const QWidget* control, const QFocusEvent& out);

} // namespace tessarin::binding
