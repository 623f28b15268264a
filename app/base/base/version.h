#pragma once
// The program's name and version as the command line and the about box show them.
#include <QString>

namespace tessarin::base {

QString versionLine();

} // namespace tessarin::base
