#pragma once
// The list of recently opened projects in the registry (current user,
// "SOFTWARE\Ostrel\Tessarin2000\Projekte", values "1" to "5"): at most five
// names, newest first, without duplicates, compared exactly as passed.
#include "shell/tessarin_app_shell_export.h"

#include <QString>
#include <QStringList>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT RecentProjects {
public:
    static constexpr int Size = 5;

    // The five places; a missing value is the empty string.
    static QStringList read();
    // Rewrites all five values, empty ones included.
    static void write(const QStringList& names);

    // The list after `name` was opened: moved or put in front, the oldest
    // dropping out; unchanged for an empty name.
    static QStringList withOpened(QStringList names, const QString& name);
    // The list without `name`, the places behind it moving up.
    static QStringList without(QStringList names, const QString& name);
};

} // namespace tessarin::shell
