#pragma once
// The shell's mail dialog: a text that "Send" hands to the desktop's mail
// program as a new message. Where no mail program opens, the text can be
// kept in a file instead.
#include "base/tessarin_app_base_export.h"
#include "ui_mail_dlg.h"

#include <QDialog>

namespace tessarin::base {

class TESSARIN_APP_BASE_EXPORT MAILDLG : public QDialog, private Ui::MAILDLG_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MAILDLG(QWidget* owner = nullptr);

    QString Text() const;
    void SetText(const QString& text);

    Q_INVOKABLE void PBSEND();
    Q_INVOKABLE void PBCANCEL();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Offers to keep the text in a file; the file's name, "" when not kept.
    QString keepInFile();
};

} // namespace tessarin::base
