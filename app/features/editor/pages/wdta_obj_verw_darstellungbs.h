#pragma once
// The editor's wide/narrow page: for the black-and-white and the colour
// version, the block drawn where an area is wide (with a preview of its
// drawing) and the line type drawn where it is narrow. A version's group is
// enabled only while an area draws that version wide/narrow.
#include "controls/dwgctrl.h"
#include "editor/editor_page.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_darstellungbs.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWDARSTELLUNGBS : public tessarin::editor::EditorPage,
                                                              private Ui::WDTAOBJVERWDARSTELLUNGBS_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWDARSTELLUNGBS(QWidget* owner = nullptr);

    void CHKCONTROLS() override;
    // Shows the drawing of the block named for one side ("SW" or "F").
    void SHOWVORANSICHT(const QString& side);

    // Block choice and line-type choice per side.
    Q_INVOKABLE void PBSUCHESW();
    Q_INVOKABLE void PBSUCHEF();
    Q_INVOKABLE void PBSUCHELTP_SW();
    Q_INVOKABLE void PBSUCHELTP_F();

    void DESTROY() override;

    const controls::DWGCTRL& preview(const QString& side) const {
        return side == u"F" ? previewF_ : previewSW_;
    }

protected:
    void readUnboundValues() override;

private:
    void chooseBlock(QLineEdit* edit, const QString& field, const QString& side);
    void chooseLineTypeInto(QLineEdit* edit, const QString& field);
    void enableGroup(QWidget* frame, const QList<QWidget*>& group, bool enable);

    controls::DWGCTRL previewSW_;
    controls::DWGCTRL previewF_;
};

// Shows the block chooser over `folders` and answers the chosen block's name
// (upper case, without folder and ".DWG"), "" when the user cancelled.
QString DWGSEARCH(QWidget* owner, const QStringList& folders);

// The drawing of a block in the support folders: the file of the first
// folder that holds "<name>.DWG", "" when none does. Only a plain name is
// looked for; a name with a folder in it would leave the support folders.
TESSARIN_APP_FEATURES_EXPORT QString blockDrawing(const QStringList& folders, const QString& name);

// Shows the line types over `owner` and answers the choice without
// surrounding blanks; "" when the user cancelled or chose no more than one
// character, which changes nothing.
QString chooseLineType(QWidget* owner, const QStringList& lineTypes);

} // namespace tessarin::editor
