/*
 * Reads the welcome colours from INI section "Start" by key name, clamping each channel to 0..255;
 * a colour read as pure black takes its default, so black cannot be chosen.
 */
#include "shell/welcome_colours.h"

#include "utility/ini_filespec.h"

#include <algorithm>

namespace {

QColor colourOf(const IniFileSpec& ini, const char* red, const char* green, const char* blue,
                const QColor& fallback) {
    const auto component = [&](const char* key) {
        return int(std::clamp<qint64>(ini.GetInt(QStringLiteral("Start"), QString::fromLatin1(key)), 0, 255));
    };
    const QColor stored(component(red), component(green), component(blue));
    return stored == QColor(0, 0, 0) ? fallback : stored;
}

} // namespace

WelcomeColours WelcomeColours::read(const IniFileSpec& ini) {
    return {colourOf(ini, "Red", "Green", "Blue", QColor(0, 0, 255)),
            colourOf(ini, "FontRed", "FontGreen", "FontBlue", QColor(253, 224, 62))};
}
