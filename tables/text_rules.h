#pragma once
// Small text rules of the dictionary code: the fixed upper-case map, trailing
// blanks, and the four-character table number of the dictionary keys.
#include <QString>
#include <QVariant>

namespace tessarin::tables {

QString upperName(const QString& text);
QString trimRight(const QString& text);
// A name as names are compared: blanks on both sides removed, upper-cased.
QString comparableName(const QString& text);
// A number right-aligned in `width` characters without decimals.
QString numberText(const QVariant& number, int width);

} // namespace tessarin::tables
