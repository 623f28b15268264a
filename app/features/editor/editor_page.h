#pragma once
// The base of the designation editor's tab pages: a record window over the
// editor's catalogue server that follows the editor's notifications. Code 3
// (the record changed or the page became current) re-reads what is not bound
// and re-checks the controls, 9999 (the editor's periodic check) re-checks
// them, -1 (another page changed a value this page depends on) is for pages
// that care. Without anything to edit (NTOPO 99) every control is disabled.
#include "editor/editor_context.h"
#include "editor/editor_state.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"

#include <QPointer>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT EditorPage : public fennick::MyDataWindow {
    Q_OBJECT
public:
    static constexpr int RecordChanged = 3;
    static constexpr int PeriodicCheck = 9999;
    static constexpr int ValueChanged = -1;

    // `owner` is the editor, whose context gives the catalogue server the
    // page binds itself to and the editor's state.
    EditorPage(QWidget* owner, const QString& layoutName);

    bool NOTIFY(int kind, const QVariant& description = QVariant()) override;
    // Enables the controls that apply to the current record.
    virtual void CHKCONTROLS();

protected:
    // Binds to the owner's server, once the layout's controls exist.
    void bindToOwner();
    // Shows the values of the record that no control is bound to.
    virtual void readUnboundValues() {}
    // Another page changed a value this page depends on.
    virtual void dependencyChanged() {}
    EditorState* state() const;
    QWidget* owner() const { return owner_; }
    // The editor's context; nullptr without an owner that is an editor.
    EditorContext* context() const { return EditorContext::of(owner_); }
    // Writes a field of the record the page is bound to. A write that does
    // not happen (no record, a field the table lacks, a refused lock) is told
    // to the user in a warning box and answers false.
    bool putField(const QString& field, const QVariant& value);
    // The owner's line types and support folders; none without an owner.
    QStringList lineTypes() const;
    QStringList supportPath() const;

private:
    QPointer<QWidget> owner_;
};

} // namespace tessarin::editor
