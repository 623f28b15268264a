#include "settings/settings_choosers.h"

#include "gui/message_service.h"

#include <QStringList>

namespace tessarin::settings {

FileFilter allFilesFilter() {
    // "*.*" would hide every file without an extension, as programs here are.
    return {QStringLiteral("*"), QStringLiteral("<alle Dateien>")};
}

QString chooseFileToOpen(QWidget* owner, const QString& caption, const QString& folder,
                         const QString& initialMask, const QList<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& filter : filters) {
        parts << filter.description + QStringLiteral(" (") + filter.mask + QLatin1Char(')');
    }
    // The chooser starts in `folder` (the current folder when empty) with the
    // mask in its name field.
    return gui::MessageService::instance().openFileName(caption, folder + initialMask,
                                                        parts.join(QStringLiteral(";;")), owner);
}

} // namespace tessarin::settings
