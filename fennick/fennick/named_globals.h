#pragma once
// The process-wide table of named values that the main program publishes at
// start (the INI object, folders, the status bar, the CAD application) and
// every part of the system reads by name. Names are symbols: they compare
// without regard to case. An object is held by a guarded pointer, so a
// window that is destroyed reads as NIL instead of being kept alive.
#include "fennick/fennick_export.h"
#include <QObject>
#include <QString>
#include <QVariant>

namespace tessarin::fennick {

// Stores `value` under `name`, replacing what was there. A QVariant holding
// a QObject pointer is held weakly. An invalid QVariant (NIL) removes it.
FENNICK_EXPORT void SetGlobal(const QString& name, const QVariant& value);

// What the last SetGlobal stored under `name`; NIL (an invalid QVariant)
// when nothing was stored, after AxitGlobal, or when the stored object has
// been destroyed.
FENNICK_EXPORT QVariant GetGlobal(const QString& name);

// Releases every named value. Calling it again is harmless.
FENNICK_EXPORT void AxitGlobal();

// The object stored under `name` as a T, or nullptr when there is none, it
// is gone, or it is not a T.
template <typename T> T* GetGlobalObject(const QString& name) {
    return qobject_cast<T*>(GetGlobal(name).value<QObject*>());
}

// Stores an object weakly under `name`.
inline void SetGlobalObject(const QString& name, QObject* object) {
    SetGlobal(name, QVariant::fromValue(object));
}

} // namespace tessarin::fennick
