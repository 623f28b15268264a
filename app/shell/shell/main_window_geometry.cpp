/*
 * Keeps the main window's place between runs in four registry settings. Load and save both pass
 * through clampedMainWindowGeometry, so a stored place is clamped on the way in and on the way
 * out.
 */
#include "shell/main_window_geometry.h"

#include "base/shell_log.h"
#include "settings/program_settings.h"

#include <QString>
#include <utility>

namespace tessarin::shell {

QRect clampedMainWindowGeometry(const QRect& geometry) {
    // Each part is clamped on its own, e.g. (-20, 5, 300, 900) becomes (0, 5, 640, 900).
    return {qMax(geometry.x(), 0), qMax(geometry.y(), 0), qMax(geometry.width(), kMinimumWidth),
            qMax(geometry.height(), kMinimumHeight)};
}

QRect loadMainWindowGeometry() {
    using namespace tessarin::settings;
    return clampedMainWindowGeometry(
        {kWindowX.value(), kWindowY.value(), kWindowWidth.value(), kWindowHeight.value()});
}

bool saveMainWindowGeometry(const QRect& geometry) {
    const QRect place = clampedMainWindowGeometry(geometry);
    using namespace tessarin::settings;
    // Each setting is paired with its value so that a failure can be logged under the setting's
    // name.
    const std::pair<const registry::RegistrySetting<int>&, int> values[] = {{kWindowX, place.x()},
                                                                            {kWindowY, place.y()},
                                                                            {kWindowWidth, place.width()},
                                                                            {kWindowHeight, place.height()}};
    bool all = true;
    // The loop does not stop at a failure; the remaining values are still written, and false is
    // answered at the end.
    for (const auto& [setting, value] : values) {
        if (!setting.setValue(value)) {
            qCWarning(base::lcShell) << "the window place" << setting.name()
                                     << "could not be stored in the registry";
            all = false;
        }
    }
    return all;
}

} // namespace tessarin::shell
