#pragma once
// Marks what the shared library Quarnel exports to the program.
#include <QtGlobal>

#if defined(QUARNEL_LIBRARY)
#define QUARNEL_EXPORT Q_DECL_EXPORT
#else
#define QUARNEL_EXPORT Q_DECL_IMPORT
#endif
