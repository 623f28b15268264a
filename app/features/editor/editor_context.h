#pragma once
// What the designation editor's pages ask of the editor that holds them: its
// catalogue server, its state, the CAD program's line types and support
// folders, and whether it is still building itself. The editor is one; the
// pages' tests give them a stand-in of their own.
#include "editor/editor_state.h"
#include "features/tessarin_app_features_export.h"

#include <QStringList>

namespace tessarin::harrowin {
class dbGeneralDBServer;
} // namespace tessarin::harrowin
class QObject;

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT EditorContext {
public:
    // The context that `owner` is; nullptr for any other object.
    static EditorContext* of(QObject* owner);

    virtual harrowin::dbGeneralDBServer* catalogueServer() const = 0;
    virtual EditorState* editorState() const = 0;
    virtual QStringList lineTypes() const = 0;
    virtual QStringList supportPath() const = 0;
    // True while the editor fills its pages: their clicks are its own.
    virtual bool isBuilding() const = 0;

protected:
    EditorContext() = default;
    EditorContext(const EditorContext&) = default;
    EditorContext& operator=(const EditorContext&) = default;
    virtual ~EditorContext();
};

} // namespace tessarin::editor
