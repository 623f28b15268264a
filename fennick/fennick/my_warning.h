#pragma once
// A Yes/No question with the exclamation icon, used to confirm deletions and
// similar steps. Show answers the Windows button codes 6 (Yes) and 7 (No).
#include "fennick/fennick_export.h"
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tessarin::fennick {

class FENNICK_EXPORT MYWARNING {
public:
    static constexpr int IDYES = 6;
    static constexpr int IDNO = 7;

    MYWARNING(QWidget* owner, const QString& caption, const QString& text);

    // Shows the box through the message service; anything but Yes is No.
    int Show();

private:
    QPointer<QWidget> owner_;
    QString caption_;
    QString text_;
};

} // namespace tessarin::fennick
