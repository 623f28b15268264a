#pragma once
// WDTAOBJVERWSCHRAFF: the designation editor's "Schraffur" page. It edits
// the hatch of an area designation's black-and-white and colour versions
// (pattern name with hatch style, angle, scale), lists the ".PAT" files of
// the CAD program's support path and their patterns to pick from, and makes
// preview pictures of both versions in the CAD program.
#include "controls/dwgctrl.h"
#include "editor/editor_page.h"
#include "editor/styles/hatch_preview_area.h"
#include "editor/styles/hatch_rules.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_schraff.h"

#include <QList>
#include <QRadioButton>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWSCHRAFF : public EditorPage, private Ui::WDTAOBJVERWSCHRAFF_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWSCHRAFF(QWidget* owner);

    void CHKCONTROLS() override;
    Q_INVOKABLE void Show(int showState = ShowNormal) override;
    void DESTROY() override;

    // Lists the ".PAT" files of the support path.
    void FILLFILELIST();
    Q_INVOKABLE void PBLISTE() { FILLFILELIST(); }
    // Lists the patterns of one file.
    void READSCHRAFFMUSTER(const QString& fileName);
    void LISTBOXSELECT(QObject* control);
    void LISTBOXCLICK(QObject* control);
    void BUTTONCLICK(QObject* control) override;

    // The version pattern picks go to: "1" black-and-white, "2" colour.
    QString RBGMUSTER() const;
    void RBGMUSTER(const QString& value);

    // The preview buttons and the hatch generator.
    Q_INVOKABLE void PBPREVIEW();
    Q_INVOKABLE void PBPREVIEW_F();
    bool CREATEPREVIEW(const QString& name, const QString& scale, const QString& angle,
                       const QString& version);
    Q_INVOKABLE void PBVKGEN();

    // For tests and screenshots.
    QListWidget* fileList() const { return LSTFILES; }
    QListWidget* patternList() const { return LSTMUSTER; }
    editor::SUBPREVIEW* previewArea(bool blackWhite) const;
    // The pressed style of one version's buttons; None when none is pressed.
    HatchStyle shownStyle(bool blackWhite) const;
    QRadioButton* styleButton(bool blackWhite, HatchStyle style) const;

protected:
    void readUnboundValues() override;

private:
    struct Version {
        QLineEdit* name = nullptr;
        QComboBox* angle = nullptr;
        QLineEdit* scale = nullptr;
        QRadioButton* ignore = nullptr;
        QRadioButton* outer = nullptr;
        QRadioButton* normal = nullptr;
        QString field;            // HPNAME or HPNAME_F
        QList<QWidget*> controls; // disabled when the version does not hatch
    };

    void showStyle(const Version& version, HatchStyle style);
    void styleChosen(const Version& version, HatchStyle style);
    QString currentCode() const;
    QString pictureOf(const QString& version) const;
    void writeField(const QString& field, const QString& value);

    Version blackWhite_;
    Version colour_;
    controls::DWGCTRL previewControl_;
};

} // namespace tessarin::editor
