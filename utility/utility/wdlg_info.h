#pragma once
// The contact box: the program's name and version, where it comes from and
// its licence. info shows it modally.
#include "ui_wdlg_info.h"
#include "utility/stavelor_export.h"

#include <QDialog>
#include <QString>

namespace tessarin::utility {

class STAVELOR_EXPORT wdlgInfo : public QDialog, private Ui::wdlg_InfoPX {
    Q_OBJECT
public:
    explicit wdlgInfo(QWidget* owner);

    // Name and version, one a line.
    QString ProgramText() const { return MLE_ADRESSE->toPlainText(); }
    // Origin and licence, one a line.
    QString OriginText() const { return MLE_KOMMUNIKATION->toPlainText(); }
};

// Shows the contact box modally and answers the result of showing it; with a
// title, the caption is "Über " and the title.
STAVELOR_EXPORT int info(QWidget* owner, const QString& title = QString());

} // namespace tessarin::utility
