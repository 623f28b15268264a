/*
 * A resizable dialog whose text "Send" percent-encodes into the body of a mailto: URL for the
 * desktop. When the desktop opens no mail program, keepInFile offers to save the text to a new
 * file in the temp folder. The dialog is accepted either way.
 */
#include "base/mail_dlg.h"

#include "core/whole_file_write.h"
#include "gui/message_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QResizeEvent>
#include <QTemporaryFile>
#include <QUrl>

using tessarin::gui::MessageService;

namespace tessarin::base {

MAILDLG::MAILDLG(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    setSizeGripEnabled(true);
    connect(Ui::MAILDLG_PX::PBSEND, &QPushButton::clicked, this, &MAILDLG::PBSEND);
    connect(Ui::MAILDLG_PX::PBCANCEL, &QPushButton::clicked, this, &MAILDLG::PBCANCEL);
    RICHEDIT100->setFocus();
}

QString MAILDLG::Text() const {
    return RICHEDIT100->toPlainText();
}

void MAILDLG::SetText(const QString& text) {
    RICHEDIT100->setPlainText(text);
}

void MAILDLG::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Below 200 pixels in either direction the dialog snaps to 400 by 250. At that size the editor
    // is 340 by 170 at (30,30), and both buttons sit at y 210, Send at x 30 and Cancel at x 300.
    if (width() < 200 || height() < 200) {
        resize(400, 250);
        return; // the resize comes back here with the new size
    }
    const int w = width();
    const int h = height();
    RICHEDIT100->setGeometry(30, 30, w - 60, h - 80);
    Ui::MAILDLG_PX::PBSEND->setGeometry(30, h - 40, 70, 25);
    Ui::MAILDLG_PX::PBCANCEL->setGeometry(w - 100, h - 40, 70, 25);
}

void MAILDLG::PBSEND() {
    QUrl mail(QStringLiteral("mailto:"));
    // toPercentEncoding escapes every character except the unreserved ones, so a line break or "&"
    // in the text cannot end the body early.
    mail.setQuery(QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(Text())));
    if (!QDesktopServices::openUrl(mail)) {
        keepInFile();
    }
    accept();
}

QString MAILDLG::keepInFile() {
    // The temporary file only reserves a unique name: it stays on disk after closing and is
    // removed again on No or when the write fails.
    QTemporaryFile probe(QDir::tempPath() + QStringLiteral("/msgXXXXXX.txt"));
    probe.setAutoRemove(false);
    if (!probe.open()) {
        return {};
    }
    const QString file = probe.fileName();
    probe.close();
    const auto answer = MessageService::instance().question(
        QStringLiteral("Mail"),
        QStringLiteral("Es ist kein E-Mail-Programm eingerichtet.\nSoll der Text in %1 gespeichert werden?")
            .arg(file),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this);
    if (answer != QMessageBox::Yes) {
        QFile::remove(file);
        return {};
    }
    const QByteArray text = Text().toUtf8();
    if (!writeFileWhole(file.toStdString(), std::string_view(text.constData(), std::size_t(text.size())))) {
        QFile::remove(file);
        MessageService::instance().error(
            QStringLiteral("Mail"),
            QStringLiteral("Der Text konnte nicht in %1 gespeichert werden.").arg(file), QMessageBox::Ok,
            QMessageBox::NoButton, this);
        return {};
    }
    return file;
}

void MAILDLG::PBCANCEL() {
    reject();
}

} // namespace tessarin::base
