#include "fennick/wdlg_animation.h"

#include <QCoreApplication>

namespace tessarin::fennick {

WDLGANIMATION::WDLGANIMATION(QWidget* owner, const QString& caption, const QString& info, int animation)
    : MyDialogWindow(owner, QStringLiteral("wdlgAnimation_PX"), false), owner_(owner), animation_(animation) {
    setupUi(this);
    ownerCursor_ = owner != nullptr ? owner->cursor() : QCursor();
    setCursor(Qt::WaitCursor);
    setWindowTitle(caption);
    FTANIMATION->setText(info);
    // A busy bar takes the place of the shell's animation; it plays until the
    // dialog ends whatever the animation number.
    busy_ = new QProgressBar(this);
    busy_->setObjectName(QStringLiteral("ANIMATION"));
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    // The room the layout keeps for the animation.
    busy_->setMinimumSize(FTDUMMY->minimumSize());
    layout()->replaceWidget(FTDUMMY, busy_);
    FTDUMMY->hide();
}

void WDLGANIMATION::INFO(const QString& text) {
    FTANIMATION->setText(text);
}

QString WDLGANIMATION::INFO() const {
    return FTANIMATION->text();
}

bool WDLGANIMATION::AnimationRunning() const {
    return !ended_ && busy_->maximum() == 0;
}

int WDLGANIMATION::SHOW(int showState) {
    const int result = Show(showState);
    QCoreApplication::processEvents();
    return result;
}

void WDLGANIMATION::ENDDIALOG() {
    setCursor(ownerCursor_);
    if (ended_ || result() == EndedResult) {
        return;
    }
    ended_ = true;
    busy_->setRange(0, 1);
    EndDialog(EndedResult);
}

} // namespace tessarin::fennick
