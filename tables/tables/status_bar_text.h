#pragma once
// Shows a text in the main window's status bar, the object that start-up
// publishes as the named global OSTATUSBAR; nothing when there is none.
#include "tables/tessarin_tables_export.h"
#include <QString>

namespace tessarin::tables {

TESSARIN_TABLES_EXPORT void showStatusBarText(const QString& text);

} // namespace tessarin::tables
