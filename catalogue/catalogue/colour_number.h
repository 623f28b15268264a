#pragma once
// The number of an AutoCAD colour as the catalogue stores it: text such as
// "  7", read like xBase VAL (leading blanks, then digits; 0 for none).
#include <QVariant>

namespace tessarin::catalogue {

int colourNumber(const QVariant& value);

} // namespace tessarin::catalogue
