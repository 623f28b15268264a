#pragma once
// Where the main window stands between runs: its origin and size in the
// current user's registry ("Fenster": X, Y, Breite, Hoehe), never smaller
// than 640 x 480 and never left of or above the screen's origin.
#include "shell/tessarin_app_shell_export.h"

#include <QRect>

namespace tessarin::shell {

inline constexpr int kMinimumWidth = 640;
inline constexpr int kMinimumHeight = 480;

// The rectangle with origin at least (0, 0) and size at least 640 x 480.
TESSARIN_APP_SHELL_EXPORT QRect clampedMainWindowGeometry(const QRect& geometry);
// The stored place, clamped; missing values count as 0.
TESSARIN_APP_SHELL_EXPORT QRect loadMainWindowGeometry();
// Stores the clamped place. False (and a line in the developer log) when
// any of the four values could not be written.
TESSARIN_APP_SHELL_EXPORT bool saveMainWindowGeometry(const QRect& geometry);

} // namespace tessarin::shell
