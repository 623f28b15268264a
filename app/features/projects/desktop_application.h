#pragma once
// The desktop's default application for a kind of file, found the way the
// desktop finds it: the file's MIME type from the shared MIME database (by
// content when the file exists, by its extension otherwise), the
// application the user's and the system's "mimeapps.list" files name as the
// default for that type or one of its parent types, else the first installed
// application that declares the type, and its command from its desktop entry.
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessarin::projects {

struct DesktopApplication {
    QString id;            // the desktop entry's file name, e.g. "org.example.Writer.desktop"
    QString program;       // the command's first word
    QStringList arguments; // the rest, without the entry's file placeholders
};

// The default application for files like `fileName` (a path; it need not
// exist); nothing when the type is unknown or no application handles it.
TESSARIN_APP_FEATURES_EXPORT std::optional<DesktopApplication> defaultApplicationFor(const QString& fileName);

// Starts the application without a document, in `folder`; false when it
// could not be started. It is not waited for.
bool startApplication(const DesktopApplication& application, const QString& folder);

} // namespace tessarin::projects
