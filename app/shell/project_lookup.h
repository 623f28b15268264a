#pragma once
// Finds a project in the project table by its whole name: "Nord" is not
// "Nordstadt", while case and trailing blanks do not matter.
#include <QString>

#include <optional>

namespace tessarin::shell {

// The trimmed stored name of the project whose upper-cased name equals
// `searchName` (trimmed and upper-cased by the caller); nothing when the
// table holds no such project or cannot be read.
std::optional<QString> findProjectName(const QString& searchName);

} // namespace tessarin::shell
