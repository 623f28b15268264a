#pragma once
// How tessarin-auto prints an automation value: text as it is, numbers,
// TRUE or FALSE, dates in ISO form, empty as nothing, the elements of an
// array one per line (arrays inside it in braces), and an object reference
// as "<Objekt PATH>".
#include <QString>
#include <QVariant>

namespace tessarin::tools {

QString valueText(const QVariant& value);

} // namespace tessarin::tools
