#pragma once
// The catalogue's table classes by class name, as the program creates them.
#include "catalogue/quarnel_export.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tessarin::catalogue {

// The class names this library provides.
QUARNEL_EXPORT QStringList tableClassNames();
// Registers every table class with the window and class factory, so that
// ClassFactory::create makes them (without arguments) by name. Loading the
// library does it once; calling it again is harmless.
QUARNEL_EXPORT void registerTableClasses();
// A new table object of the named class (name compared without regard to
// case), with the arguments of its Init: dbFestsetz takes table name, shared
// and read-only; the others take none and ignore what they are given.
// nullptr for an unknown name.
QUARNEL_EXPORT QObject* createTableClass(const QString& className, const QVariantList& arguments = {},
                                         QObject* parent = nullptr);

} // namespace tessarin::catalogue
