#pragma once
// Base of the generated dialog layouts: a dialog built over an owner from a
// named dialog template, modal or modeless, that can also serve as a page
// inside another window (a tab page), and ends through EndDialog.
#include "fennick/fennick_export.h"
#include <QDialog>
#include <QString>

namespace tessarin::fennick {

class FENNICK_EXPORT MyDialogWindow : public QDialog {
    Q_OBJECT
public:
    // Show states
    static constexpr int ShowNormal = 0;
    static constexpr int ShowCentered = 3;

    MyDialogWindow(QWidget* owner, const QString& dialogTemplate, bool modal);

    // The name of the dialog template the layout was built from.
    const QString& DialogTemplate() const { return dialogTemplate_; }

    // Shows the dialog; 3 centres it on the screen. A modal dialog runs until it ends and answers its result;
    // a modeless one answers 0 at once.
    Q_INVOKABLE int Show(int showState = ShowNormal);

    // Centres the dialog on the screen.
    Q_INVOKABLE void Center();

    // Ends the dialog with the given result. Subclasses that hold resources
    // release them here and then call the base.
    Q_INVOKABLE virtual void EndDialog(int result = 0);

    // Makes the dialog a child page of another window (a tab page): no frame
    // of its own; keys it does not use go on to the window around it.
    void BecomePage();

    // Every way of ending (close box, Escape, accept, reject) runs EndDialog.
    void done(int result) override;

protected:
    // Enter presses the button that has the keys; elsewhere it presses the
    // default button, as in any dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString dialogTemplate_;
    bool ending_ = false;
};

} // namespace tessarin::fennick
