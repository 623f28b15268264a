#pragma once
// Calls an operation of a registry object by its name, for late-bound
// callers that hold only a QObject: the arguments are converted to what the operation takes
// (subkeys, value names and texts to text, the number of WriteInt to a 32-bit
// integer) and the result comes back with the operation's own type.
#include "registry/selvane_export.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tessarin::registry {

// Finds the operation by name (without regard to case) and number of
// arguments. False, with `result` untouched, when there is none or an
// argument cannot be converted.
SELVANE_EXPORT bool callByName(QObject* object, const QString& operation, const QVariantList& arguments,
                               QVariant* result = nullptr);

} // namespace tessarin::registry
