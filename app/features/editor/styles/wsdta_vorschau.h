#pragma once
// WSDTA_VORSCHAU: a bordered area that stands where a window shows a
// preview: it says "Bitte Zeichnung auswählen!" and passes a double click on
// to its owner's PB_BEARBEITEN.
#include "features/tessarin_app_features_export.h"
#include "ui_wsdta_vorschau.h"

#include <QFrame>
#include <QPointer>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WSDTA_VORSCHAU : public QFrame, private Ui::WSDTA_VORSCHAU_PX {
    Q_OBJECT
public:
    // A child of `owner`; when `inPlaceOf` (a control of the owner) is given,
    // it takes that control's place, which it hides.
    explicit WSDTA_VORSCHAU(QWidget* owner, QWidget* inPlaceOf = nullptr);

    void FT_NOBITMAPTEXT(const QString& text) { Ui::WSDTA_VORSCHAU_PX::FT_NOBITMAP->setText(text); }
    QLabel* FT_NOBITMAP() const { return Ui::WSDTA_VORSCHAU_PX::FT_NOBITMAP; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace tessarin::editor
