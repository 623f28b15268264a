/*
 * Through dynamic_cast, of() finds the context on any QObject that also derives from
 * EditorContext.
 */
#include "editor/editor_context.h"

#include <QObject>

namespace tessarin::editor {

EditorContext::~EditorContext() = default;

EditorContext* EditorContext::of(QObject* owner) {
    return dynamic_cast<EditorContext*>(owner);
}

} // namespace tessarin::editor
