#pragma once
// The name of a project's DDE service: the project name with umlauts and
// sharp s spelled out ("ä" -> "ae", "Ä" -> "Ae", "ß" -> "ss") and every blank
// as "_"; all other characters stay as passed.
#include "dde/tessarin_app_dde_export.h"

#include <QString>

namespace tessarin::dde {

TESSARIN_APP_DDE_EXPORT QString projectServiceName(const QString& projectName);

} // namespace tessarin::dde
