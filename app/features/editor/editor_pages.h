#pragma once
// The designation editor's eleven tab pages: tab name, caption, tool tip and
// the page class that the editor creates by name, in tab order.
#include "features/tessarin_app_features_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessarin::editor {

struct EditorPageEntry {
    QString tab;       // the tab's name symbol
    QString caption;   // the tab's text
    QString tip;       // the tab's tool tip
    QString className; // the page class, created by name
};

// The pages in tab order.
TESSARIN_APP_FEATURES_EXPORT const QList<EditorPageEntry>& editorPages();
// The tab names in the order their tool tips are added.
const QStringList& editorPageTipOrder();

} // namespace tessarin::editor
