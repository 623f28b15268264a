#pragma once
// Marks what the shared library Selvane exports to the program and the other
// libraries.
#include <QtGlobal>

#if defined(SELVANE_LIBRARY)
#define SELVANE_EXPORT Q_DECL_EXPORT
#else
#define SELVANE_EXPORT Q_DECL_IMPORT
#endif
