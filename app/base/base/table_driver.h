#pragma once
// The driver a table is opened with, chosen from the files beside it: a
// compound index (".CDX") or a FoxPro memo file (".FPT") of the table's name
// means "DBFCDX", so that the index is kept in step with every edit;
// otherwise "DBFNTX".
#include "base/tessarin_app_base_export.h"

#include <QString>

namespace tessarin::base {

TESSARIN_APP_BASE_EXPORT QString driverForTable(const QString& tableFile);

} // namespace tessarin::base
