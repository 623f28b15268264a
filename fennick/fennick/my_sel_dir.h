#pragma once
// The folder chooser: MYSELDIR asks the user for a folder and keeps its path;
// GETPFAD does that in one call. A cancelled choice answers "". The chooser
// opens at the folder the caller suggests, or at the nearest folder above it
// that exists (a suggested folder is often one still to be created).
#include "fennick/fennick_export.h"
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tessarin::fennick {

class FENNICK_EXPORT MYSELDIR {
public:
    explicit MYSELDIR(QWidget* owner = nullptr, const QString& title = QString(),
                      const QString& suggested = QString());

    // Runs the chooser and keeps the chosen path.
    MYSELDIR& SHOW();
    // The path of the last SHOW without a trailing separator (the root keeps
    // its own); "" before the first SHOW and after a cancel.
    const QString& PFADNAME() const { return path_; }
    const QString& Title() const { return title_; }

private:
    QPointer<QWidget> owner_;
    QString title_;
    QString suggested_;
    QString path_;
};

// The chosen folder's path, "" when the user cancels.
FENNICK_EXPORT QString GETPFAD(const QString& title, const QString& suggested = QString());

} // namespace tessarin::fennick
