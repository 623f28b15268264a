#pragma once
// WDTAOBJVERWLAYER: the designation editor's "Layer" page. It edits the four
// layer sets on which the CAD side draws a designation (boundaries,
// black-and-white, colour, neutral): layer name, colour, line type, line-type
// factor, line weight and plot flag. Which sets are editable follows from
// the record's topology and representations.
#include "controls/acadcolorole.h"
#include "editor/editor_page.h"
#include "features/tessarin_app_features_export.h"
#include "ui_wdta_obj_verw_layer.h"

#include <QComboBox>
#include <QList>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWLAYER : public EditorPage, private Ui::WDTAOBJVERWLAYER_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTAOBJVERWLAYER(QWidget* owner);

    void CHKCONTROLS() override;

    void ENABLEGRENZEN() { switchSet(sets_[Boundary], true); }
    void DISABLEGRENZEN() { switchSet(sets_[Boundary], false); }
    void ENABLESW() { switchSet(sets_[BlackWhite], true); }
    void DISABLESW() { switchSet(sets_[BlackWhite], false); }
    void ENABLEFARBE() { switchSet(sets_[Colour], true); }
    void DISABLEFARBE() { switchSet(sets_[Colour], false); }
    void ENABLENEUTRAL() { switchSet(sets_[Neutral], true); }
    void DISABLENEUTRAL() { switchSet(sets_[Neutral], false); }

    // The "..." buttons: choose a line type for one set.
    Q_INVOKABLE void PBSUCHELTPGRENZEN() { chooseLineType(sets_[Boundary]); }
    Q_INVOKABLE void PBSUCHELTPSW() { chooseLineType(sets_[BlackWhite]); }
    Q_INVOKABLE void PBSUCHELTPFARBE() { chooseLineType(sets_[Colour]); }
    Q_INVOKABLE void PBSUCHELTPNEUTRAL() { chooseLineType(sets_[Neutral]); }

    // The user chose a colour in one set's colour control.
    void OCXCOLORGRENZEONSELCHANGE() { colourChosen(sets_[Boundary]); }
    void OCXCOLORSWONSELCHANGE() { colourChosen(sets_[BlackWhite]); }
    void OCXCOLORFARBEONSELCHANGE() { colourChosen(sets_[Colour]); }
    void OCXCOLORNEUTRALONSELCHANGE() { colourChosen(sets_[Neutral]); }

    // The colour to use for a chosen index: the index itself, or 7 after a
    // warning when it may not be stored.
    int CHKCOLORINDEX(int index);

    void BUTTONCLICK(QObject* control) override;
    void LISTBOXSELECT(QObject* control);
    void EDITCHANGE(QObject* control) override;
    Q_INVOKABLE void Show(int showState = ShowNormal) override;

    // The colour control, weight list and plot box of a set ("G", "S", "F", "N").
    controls::ACADCOLOROLE colourControl(const QString& set) const;
    QComboBox* weightList(const QString& set) const;
    QCheckBox* plotBox(const QString& set) const;

protected:
    void readUnboundValues() override;

private:
    enum SetIndex { Boundary, BlackWhite, Colour, Neutral };
    struct LayerSet {
        QString letter;
        QGroupBox* group = nullptr;
        QList<QWidget*> controls; // in the order they are switched, group first
        controls::ACADCOLOROLE colour;
        QComboBox* weights = nullptr;
        QCheckBox* plot = nullptr;
        QLineEdit* lineType = nullptr;
        QString field(const char* kind) const;
    };

    void switchSet(const LayerSet& set, bool on);
    void chooseLineType(const LayerSet& set);
    void colourChosen(const LayerSet& set);
    void showStoredColour(const LayerSet& set);
    const LayerSet* setOf(const QObject* control) const;
    const LayerSet* setNamed(const QString& letter) const;
    void writeField(const QString& field, const QVariant& value);

    LayerSet sets_[4];
};

} // namespace tessarin::editor
