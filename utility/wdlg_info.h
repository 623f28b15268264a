#pragma once
// The maker's contact box: address and the ways to reach the maker. info
// shows it modally.
#include "ui_wdlg_info.h"

#include <QDialog>
#include <QString>

class wdlgInfo : public QDialog, private Ui::wdlg_InfoPX {
    Q_OBJECT
public:
    explicit wdlgInfo(QWidget* owner);

    QString AddressText() const { return MLE_ADRESSE->toPlainText(); }
    QString ContactText() const { return MLE_KOMMUNIKATION->toPlainText(); }
};

// Shows the contact box modally and answers the result of showing it; with a
// title, the caption is "Über " and the title.
int info(QWidget* owner, const QString& title = QString());
