#pragma once
// What the automation member GETSYSTEMINFO answers for a key: the program
// folder and its siblings (by the sibling rule, at the moment of the call),
// the current drive (empty: there are no drive letters) and the active
// project's key. An unknown key answers "".
#include <QString>

namespace tessarin::shell {

// `key` already trimmed and upper-cased; `activeProject` as the main window
// holds it.
QString systemInfo(const QString& key, const QString& activeProject);

} // namespace tessarin::shell
