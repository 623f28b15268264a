#pragma once
// The key of a project: its name with umlauts and sharp s spelled with two
// letters, blanks as "_", upper-cased. The open project windows are kept
// under it, and automation clients ask for the active project by it.
#include <QString>

namespace tessarin::shell {

QString projectKey(const QString& name);

} // namespace tessarin::shell
