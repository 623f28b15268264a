/*
 * Reads the welcome window's background and text colours from the settings' INI keys, with a
 * default for each colour.
 */
#include "shell/welcome_colours.h"

#include "settings/program_settings.h"
#include "utility/ini_filespec.h"

#include <algorithm>

namespace tessarin::shell {

namespace {

using ColourSetting = tessarin::utility::IniSetting<qint64>;

QColor colourOf(const tessarin::utility::IniFileSpec& ini, const ColourSetting& red,
                const ColourSetting& green, const ColourSetting& blue, const QColor& fallback) {
    const auto component = [&](const ColourSetting& setting) {
        // Each channel is clamped to 0..255, e.g. 300 gives 255 and -5 gives 0.
        return int(std::clamp<qint64>(setting.value(ini), 0, 255));
    };
    const QColor stored(component(red), component(green), component(blue));
    // Only pure black counts as unset: 0,0,0 takes the fallback while 0,0,1 stays.
    return stored == QColor(0, 0, 0) ? fallback : stored;
}

} // namespace

WelcomeColours WelcomeColours::read(const tessarin::utility::IniFileSpec& ini) {
    using namespace tessarin::settings;
    return {colourOf(ini, kWelcomeRed, kWelcomeGreen, kWelcomeBlue, QColor(0, 0, 255)),
            colourOf(ini, kWelcomeFontRed, kWelcomeFontGreen, kWelcomeFontBlue, QColor(253, 224, 62))};
}

} // namespace tessarin::shell
