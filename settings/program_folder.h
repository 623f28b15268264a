#pragma once
// The program folder ("VUV") and its sibling folders, found by replacing
// "VUV" in its path.
#include <QString>

namespace tessarin::settings {

// The program folder with a trailing separator: the executable's folder when
// that is named VUV, else the folder TESSARIN_HOME names, else
// $XDG_DATA_HOME/tessarin/VUV.
QString programFolder();

// The program folder with every "VUV" replaced by "SYS".
QString sysFolder();

} // namespace tessarin::settings
