#pragma once
// Marks what the shared library Pirundel exports to the program.
#include <QtGlobal>

#if defined(PIRUNDEL_LIBRARY)
#define PIRUNDEL_EXPORT Q_DECL_EXPORT
#else
#define PIRUNDEL_EXPORT Q_DECL_IMPORT
#endif
