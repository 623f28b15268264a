/*
 * Maps index colours to RGB values and display names. Indexes 1 to 9 and 250 to 255 come from
 * fixed tables, 10 to 249 are computed from hue, brightness and saturation, and the meta indexes
 * get names of their own.
 */
#include "controls/aci_palette.h"

#include <array>

namespace tessarin::controls {

namespace {

// 10..249: 24 hues 15 degrees apart; within a hue the last digit picks the
// brightness (pairs of 255, 204, 153, 127, 76) and, when odd, half saturation.
QColor generatedColor(int index) {
    static constexpr std::array<int, 5> brightness = {255, 204, 153, 127, 76};
    // Example: index 21 gives hue step 1 and variant 1, so high is 255, low is 127.5, the sector
    // is 0 and the fraction 0.25; rising is 159.375, and truncation makes the colour (255, 159,
    // 127).
    const int hueStep = index / 10 - 1; // 0..23, each 15 degrees
    const int variant = index % 10;
    const double high = brightness[std::size_t(variant / 2)];
    const double low = (variant % 2) ? high / 2 : 0;
    const int sector = hueStep / 4; // 60 degrees each
    const double fraction = (hueStep % 4) / 4.0;
    const double rising = low + (high - low) * fraction;
    const double falling = high - (high - low) * fraction;
    double r = 0, g = 0, b = 0;
    // Within each 60-degree sector one channel rises or falls between low and high, while the
    // other two sit at high and low.
    switch (sector) {
    case 0:
        r = high, g = rising, b = low;
        break;
    case 1:
        r = falling, g = high, b = low;
        break;
    case 2:
        r = low, g = high, b = rising;
        break;
    case 3:
        r = low, g = falling, b = high;
        break;
    case 4:
        r = rising, g = low, b = high;
        break;
    default:
        r = high, g = low, b = falling;
        break;
    }
    return QColor(int(r), int(g), int(b));
}

} // namespace

bool isColorIndex(int index) {
    return index >= 1 && index <= 255;
}

QColor aciColor(int index) {
    static const std::array<QColor, 10> basic = {
        QColor(0, 0, 0),       QColor(255, 0, 0),    QColor(255, 255, 0), QColor(0, 255, 0),
        QColor(0, 255, 255),   QColor(0, 0, 255),    QColor(255, 0, 255), QColor(255, 255, 255),
        QColor(128, 128, 128), QColor(192, 192, 192)};
    static const std::array<QColor, 6> greys = {QColor(51, 51, 51),    QColor(80, 80, 80),
                                                QColor(105, 105, 105), QColor(130, 130, 130),
                                                QColor(190, 190, 190), QColor(255, 255, 255)};
    // 0 and 256 fail this test, so the meta colours come out black here instead of coming from a
    // table.
    if (!isColorIndex(index))
        return QColor(0, 0, 0);
    if (index < 10)
        return basic[std::size_t(index)];
    // 250..255 map to greys[0..5].
    if (index >= 250)
        return greys[std::size_t(index - 250)];
    return generatedColor(index);
}

QString aciName(int index) {
    static const std::array<const char*, 8> names = {"",     "Rot",  "Gelb",    "Grün",
                                                     "Cyan", "Blau", "Magenta", "Weiß"};
    if (index == byBlockIndex)
        return QStringLiteral("VonBlock");
    if (index == byLayerIndex)
        return QStringLiteral("VonLayer");
    if (index >= 1 && index <= 7)
        return QString::fromUtf8(names[std::size_t(index)]);
    // Any other value, including 8 and above and negatives, shows as its number.
    return QString::number(index);
}

} // namespace tessarin::controls
