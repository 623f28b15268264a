/*
 * Reads and writes the main window's origin and size as four integers under a fixed current-user
 * registry key. Both directions clamp through clampedMainWindowGeometry, so the origin is never
 * negative and the size never falls below kMinimumWidth by kMinimumHeight.
 */
#include "shell/main_window_geometry.h"

#include "fennick/registry_functions.h"
#include "shell/shell_log.h"

#include <QString>

namespace tessarin::shell {

namespace {

const QString kWindowKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Fenster");

} // namespace

QRect clampedMainWindowGeometry(const QRect& geometry) {
    // Each field is clamped on its own. For example, (-20, 5, w, h) becomes (0, 5, max(w,
    // kMinimumWidth), max(h, kMinimumHeight)).
    return {qMax(geometry.x(), 0), qMax(geometry.y(), 0), qMax(geometry.width(), kMinimumWidth),
            qMax(geometry.height(), kMinimumHeight)};
}

QRect loadMainWindowGeometry() {
    return clampedMainWindowGeometry({RegistryReadInt(CU, kWindowKey, QStringLiteral("X")),
                                      RegistryReadInt(CU, kWindowKey, QStringLiteral("Y")),
                                      RegistryReadInt(CU, kWindowKey, QStringLiteral("Breite")),
                                      RegistryReadInt(CU, kWindowKey, QStringLiteral("Hoehe"))});
}

bool saveMainWindowGeometry(const QRect& geometry) {
    const QRect place = clampedMainWindowGeometry(geometry);
    const struct {
        const char* name;
        int value;
    } values[] = {{"X", place.x()}, {"Y", place.y()}, {"Breite", place.width()}, {"Hoehe", place.height()}};
    // Each of the four values is still tried after an earlier write fails. The result is true only
    // when all four writes succeed.
    bool all = true;
    for (const auto& value : values) {
        if (!RegistryWrite(CU, kWindowKey, QString::fromLatin1(value.name), value.value)) {
            qCWarning(lcShell) << "the window place" << value.name << "could not be stored in the registry";
            all = false;
        }
    }
    return all;
}

} // namespace tessarin::shell
