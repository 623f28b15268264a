#pragma once
// A small modeless dialog that tells the user a long operation (copying an
// object profile) is running: a caption, a line of description and a busy
// animation. The operation that opened it closes it with ENDDIALOG.
#include "fennick/fennick_export.h"
#include "fennick/my_dialog_window.h"
#include "ui_wdlg_animation.h"

#include <QCursor>
#include <QPointer>
#include <QProgressBar>

namespace tessarin::fennick {

class FENNICK_EXPORT WDLGANIMATION : public MyDialogWindow, private Ui::WDLGANIMATION_PX {
    Q_OBJECT
public:
    // The shell's file-copy animation.
    static constexpr int DefaultAnimation = 160;
    static constexpr int EndedResult = 99;

    explicit WDLGANIMATION(QWidget* owner, const QString& caption = QStringLiteral("Kopieren..."),
                           const QString& info = QStringLiteral("Kopievorgang läuft"),
                           int animation = DefaultAnimation);

    // The description line.
    void INFO(const QString& text);
    QString INFO() const;
    int Animation() const { return animation_; }
    // Whether the animation plays (until the dialog ends).
    bool AnimationRunning() const;

    // Shows the dialog and lets it paint before the caller goes on.
    Q_INVOKABLE int SHOW(int showState = ShowNormal);
    // Gives back the owner's mouse pointer and ends the dialog once; a second
    // call only gives back the pointer.
    Q_INVOKABLE void ENDDIALOG();

private:
    QPointer<QWidget> owner_;
    QCursor ownerCursor_;
    QProgressBar* busy_ = nullptr;
    int animation_;
    bool ended_ = false;
};

} // namespace tessarin::fennick
