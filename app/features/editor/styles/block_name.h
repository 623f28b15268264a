#pragma once
// Block names as designation records store them, and the way back from a
// stored name to the folder that holds its drawing.
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <QStringList>

namespace tessarin::editor {

// The block name of a chosen drawing (a bare file name or a path): the file
// name without its folder, upper-cased, with every ".DWG" removed.
TESSARIN_APP_FEATURES_EXPORT QString blockNameOf(const QString& choice);

// The first of `folders` that holds `fileName` (with "." + extension added
// unless the name already ends in exactly that), unchanged from the list;
// "" when none does.
TESSARIN_APP_FEATURES_EXPORT QString GETFILEPATH(const QStringList& folders, QString fileName,
                                                 const QString& extension);

} // namespace tessarin::editor
