/*
 * Turns a QFont into a "|"-separated text of family, point size, weight and three 0/1 flags and
 * back, and reads or writes that text through a registry object. A text of fewer than six parts is
 * tried as Qt's own font description. FontGetReg answers the fallback whenever the registry is
 * null or the stored text does not parse.
 */
#include "fennick/font_registry.h"

#include "registry/class_registry.h"

#include <QStringList>

namespace tessarin::fennick {

QString fontToRegistryText(const QFont& font) {
    // A font sized in pixels has no positive point size; 0 is stored, and reading 0 leaves
    // QFont(family)'s default size.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 0;
    return QStringList{font.family(),
                       QString::number(size, 'g', 6),
                       QString::number(static_cast<int>(font.weight())),
                       font.italic() ? QStringLiteral("1") : QStringLiteral("0"),
                       font.underline() ? QStringLiteral("1") : QStringLiteral("0"),
                       font.strikeOut() ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QLatin1Char('|'));
}

bool fontFromRegistryText(const QString& text, QFont& font) {
    QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() < 6) {
        // Qt's own description, as earlier builds stored it.
        QFont qtFont;
        // Requiring a comma keeps a bare word from being taken as a font description.
        if (!text.contains(QLatin1Char(',')) || !qtFont.fromString(text)) {
            return false;
        }
        font = qtFont;
        return true;
    }
    // A family may itself hold "|": the last five parts are the numbers.
    const QStringList numbers = parts.mid(parts.size() - 5);
    // "A|B|10|400|0|0|0" has seven parts: family "A|B", then 10, 400, 0, 0, 0.
    const QString family = parts.mid(0, parts.size() - 5).join(QLatin1Char('|'));
    bool sizeOk = false;
    bool weightOk = false;
    const double size = numbers.at(0).toDouble(&sizeOk);
    const int weight = numbers.at(1).toInt(&weightOk);
    // An empty family, an unreadable number or a weight outside 1 to 1000 rejects the whole text,
    // and `font` is left unchanged.
    if (family.isEmpty() || !sizeOk || !weightOk || weight < 1 || weight > 1000) {
        return false;
    }
    // Each of the italic, underline and strike-out flags must be exactly "0" or "1".
    for (int i = 2; i < 5; ++i) {
        if (numbers.at(i) != QLatin1String("0") && numbers.at(i) != QLatin1String("1")) {
            return false;
        }
    }
    QFont read(family);
    if (size > 0) {
        read.setPointSizeF(size);
    }
    read.setWeight(static_cast<QFont::Weight>(weight));
    read.setItalic(numbers.at(2) == QLatin1String("1"));
    read.setUnderline(numbers.at(3) == QLatin1String("1"));
    read.setStrikeOut(numbers.at(4) == QLatin1String("1"));
    font = read;
    return true;
}

QFont FontGetReg(registry::_Class_Registry* registry, const QString& subKey, const QString& valueName,
                 const QFont& fallback) {
    if (registry == nullptr) {
        return fallback;
    }
    QFont font = fallback;
    return fontFromRegistryText(registry->GetString(subKey, valueName), font) ? font : fallback;
}

bool FontWriteReg(registry::_Class_Registry* registry, const QString& subKey, const QString& valueName,
                  const QString&, const QFont& font) {
    // WriteString's answer of 0 counts as success; any other value, or a null registry, gives
    // false.
    return registry != nullptr && registry->WriteString(subKey, valueName, fontToRegistryText(font)) == 0;
}

} // namespace tessarin::fennick
