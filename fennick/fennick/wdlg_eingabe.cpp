/*
 * Builds a one-line input dialog with a word-wrapping prompt, the entry with its edit template and
 * an OK/Cancel box, stacked vertically. OK copies the entry's text into the result and ends the
 * dialog with 1. Cancel empties the result and ends it with 0. EINGABE is therefore meaningful
 * only after one of the two has run.
 */
#include "fennick/wdlg_eingabe.h"

#include "fennick/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarin::fennick {

wdlgEingabe::wdlgEingabe(QWidget* owner, const QString& prompt, const QString& editTemplate)
    : MyDialogWindow(owner, QStringLiteral("wdlgEingabe"), true), prompt_(new QLabel(prompt, this)),
      entry_(new sleStandard(this, editTemplate)) {
    setWindowTitle(QStringLiteral("Eingabe"));
    prompt_->setObjectName(QStringLiteral("FTPROMPT"));
    prompt_->setWordWrap(true);
    entry_->setObjectName(QStringLiteral("SLEEINGABE"));
    QDialogButtonBox* buttons = tessarin::fennick::okCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &wdlgEingabe::PBOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &wdlgEingabe::PBABBRECHEN);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(entry_);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void wdlgEingabe::PBOK() {
    result_ = entry_->text();
    EndDialog(1);
}

void wdlgEingabe::PBABBRECHEN() {
    result_.clear();
    EndDialog(0);
}

} // namespace tessarin::fennick
