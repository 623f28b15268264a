#pragma once
// A dictionary default text converted for a field of a type: C and M keep
// the text, N takes the number the text begins with, D reads day.month.year,
// L reads T, Y or J as true and anything else as false.
#include <QString>
#include <QVariant>

namespace tessarin::tables {

QVariant defaultValueForType(const QString& type, const QString& text);

} // namespace tessarin::tables
