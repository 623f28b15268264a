#pragma once
// The designation editor's eleven tab pages: tab name, caption, tool tip and
// the page class that the editor creates by name, in tab order; and the
// placeholders that stand for a page class until its page is built.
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
const QList<EditorPageEntry>& editorPages();
// The tab names in the order their tool tips are added.
const QStringList& editorPageTipOrder();

// Registers a placeholder under each page class name that has no class yet:
// a page with its caption and no fields, that takes part in the protocol.
void registerPlaceholderPages();

} // namespace tessarin::editor
