#pragma once
// WDTAOBJVERWRS: the designation editor's edge-signature page. For an area
// designation drawn with blocks along its edge it sets, per version (black
// and white on the left, colour on the right), the block, the ideal and
// minimum spacing, the offset from the edge, how the corners are drawn and
// the corner element's block and rotation.
#include "editor/editor_page.h"
#include "editor/styles/edge_signature_rules.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_rs.h"

#include <QButtonGroup>
#include <QList>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWRS : public tessarin::editor::EditorPage,
                                                   private Ui::WDTAOBJVERWRS_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWRS(QWidget* owner, int pageId = 0);

    // Whether the black-and-white or the colour half was in use at the last
    // check of the controls.
    bool LSWAKTIV() const { return halves_[0].active; }
    bool LFARBAKTIV() const { return halves_[1].active; }
    // The corner representation each half shows.
    tessarin::editor::EdgeCorners swCorners() const { return shownCorners(halves_[0]); }
    tessarin::editor::EdgeCorners farbCorners() const { return shownCorners(halves_[1]); }

    void CHKCONTROLS() override;
    // Shows the record's corner representations and enables the minimum
    // spacing to match.
    void CHKRADIO();
    // Enables each half's corner-element controls; `allOff` disables both.
    void CHKECKCONTROLS(bool allOff = false);

    void BUTTONCLICK(QObject* control) override;
    void Show(int showState = ShowNormal) override;

    Q_INVOKABLE void PBSUCHEDWGSW();
    Q_INVOKABLE void PBSUCHEDWGF();
    Q_INVOKABLE void PBSUCHEEBLKSW();
    Q_INVOKABLE void PBSUCHEEBLKF();
    Q_INVOKABLE void PBNEHMEEBLKSW();
    Q_INVOKABLE void PBNEHMEEBLKF();

protected:
    void readUnboundValues() override;

private:
    struct Half {
        QString closedField, cornerField, rotateField, blockField, cornerBlockField;
        QButtonGroup* group = nullptr;
        QList<QWidget*> controls;       // in use with the half
        QList<QWidget*> minimumSpacing; // label and edit
        QList<QWidget*> cornerSet;      // texts, edit, buttons, rotate box
        QCheckBox* rotate = nullptr;
        QLineEdit* block = nullptr;
        QLineEdit* cornerBlock = nullptr;
        bool active = false;
    };

    // The half's enabling for the current state of the editor.
    tessarin::editor::EdgeHalfEnabling enablingOf(int half) const;
    static tessarin::editor::EdgeCorners shownCorners(const Half& half);
    static void showCorners(Half& half, tessarin::editor::EdgeCorners corners);
    // The record the page edits; nullptr when there is none.
    harrowin::dbGeneralDBServer* record() const;
    void chooseInto(QLineEdit* edit, const QString& field);
    void takeOver(Half& half);

    Half halves_[2];
};

} // namespace tessarin::editor
