#pragma once
// WDTAOBJVERWSCHAB: a page of the designation editor's kind for a
// designation's template, a symbol block and its size. It follows no
// enabling rules: all its controls stay enabled.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "ui_wdta_obj_verw_schab.h"

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJVERWSCHAB : public fennick::MyDataWindow,
                                                      private Ui::WDTAOBJVERWSCHAB_PX {
    Q_OBJECT
    Q_PROPERTY(QString SCHAB_SYMB READ schabSymb WRITE setSchabSymb)
    Q_PROPERTY(QString SCHAB_FACT READ schabFact WRITE setSchabFact)
public:
    // Bound to `server`, or to the owner's SERVER when none is given. The
    // server's type is spelled in full: creation by name matches it by the
    // name the meta-object records.
    Q_INVOKABLE explicit WDTAOBJVERWSCHAB(QWidget* owner, int pageId = 0,
                                          tessarin::harrowin::dbGeneralDBServer* server = nullptr,
                                          const QVariant& extra = QVariant());

    QString schabSymb() const { return SCHAB_SYMB->text(); }
    void setSchabSymb(const QString& text) { SCHAB_SYMB->setText(text); }
    QString schabFact() const { return SCHAB_FACT->text(); }
    void setSchabFact(const QString& text) { SCHAB_FACT->setText(text); }

    // Lets the user choose the template's block.
    Q_INVOKABLE void PBSUCHEDWG();

private:
    QPointer<QWidget> owner_;
};

} // namespace tessarin::editor
