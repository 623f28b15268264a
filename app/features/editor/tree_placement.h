#pragma once
// Where each code of a catalogue goes in the designation tree, decided from
// the codes in their index order: a chapter heading under the root, a group
// heading under its chapter, a designation under its group heading when that
// came before it, otherwise under its chapter. A chapter whose heading is
// missing gets a placeholder, so that nothing hangs under another chapter.
#include "features/tessarin_app_features_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessarin::editor {

struct TreePlace {
    QString code;
    QString parent;           // the parent item's code; "" for the root
    bool placeholder = false; // a missing chapter heading stands in here
};

// One entry per code, in the order given, with a placeholder entry before
// the first code of a chapter that has no heading. Empty codes are skipped.
TESSARIN_APP_FEATURES_EXPORT QList<TreePlace> placeCodes(const QStringList& codes);

} // namespace tessarin::editor
