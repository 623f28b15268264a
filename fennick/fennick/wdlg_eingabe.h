#pragma once
// A modal dialog that asks for one line of text: a prompt, the entry and OK
// and Cancel. The third text is the entry's edit template ("99999" allows
// five digits). Afterwards EINGABE holds the text entered, "" on cancel.
#include "fennick/fennick_export.h"
#include "fennick/my_dialog_window.h"
#include "fennick/sle_standard.h"

#include <QLabel>

namespace tessarin::fennick {

class FENNICK_EXPORT wdlgEingabe : public MyDialogWindow {
    Q_OBJECT
public:
    wdlgEingabe(QWidget* owner, const QString& prompt, const QString& editTemplate = QString());

    QString EINGABE() const { return result_; }
    sleStandard* Entry() const { return entry_; }
    QLabel* Prompt() const { return prompt_; }

    Q_INVOKABLE void PBOK();
    Q_INVOKABLE void PBABBRECHEN();

private:
    QLabel* prompt_;
    sleStandard* entry_;
    QString result_;
};

} // namespace tessarin::fennick
