#pragma once
// The colours of the welcome window from the INI file's section "Start":
// "Red", "Green", "Blue" for the background, "FontRed", "FontGreen",
// "FontBlue" for the text. A group whose three values are all 0 (or
// missing) takes its default: blue background, yellow text.
#include <QColor>

namespace tessarin::utility {
class IniFileSpec;
}

namespace tessarin::shell {

struct WelcomeColours {
    QColor background;
    QColor text;

    static WelcomeColours read(const tessarin::utility::IniFileSpec& ini);
};

} // namespace tessarin::shell
