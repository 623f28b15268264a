/*
 * Keeps one process-wide message service and turns calls for message boxes, file choosers and
 * beeps into requests for it. The convenience calls build a MessageBoxRequest or ChooserRequest
 * and hand it to the virtual showBox or showChooser, so an installed substitute sees every request
 * that a box or chooser would get. instance() makes a QtMessageService on first use, and install()
 * swaps the service; both point the lower layer's beeps at whatever service is current.
 * QtMessageService answers with QMessageBox and QFileDialog, and a cancelled chooser comes back as
 * an empty list.
 */
#include "gui/message_service.h"

#include <QApplication>
#include <QFileDialog>

namespace tessarin::gui {
namespace {

// The function-local static holds the current service between calls; it stays empty until
// instance() or install() fills it.
std::unique_ptr<MessageService>& installed() {
    static std::unique_ptr<MessageService> service;
    return service;
}

// Sounds asked for below the GUI layer reach whichever service is installed.
void routeBeeps() {
    // The lambda calls instance() each time rather than holding a pointer, so a beep reaches the
    // service installed when it sounds, and after install(nullptr) a fresh Qt service is made for
    // it.
    win::setBeepSink([](win::BeepSound sound) { MessageService::instance().beep(sound); });
}

// Error maps to Qt's Critical icon; the return after the switch covers values outside the
// enumeration.
QMessageBox::Icon iconOf(BoxKind kind) {
    switch (kind) {
    case BoxKind::Information:
        return QMessageBox::Information;
    case BoxKind::Warning:
        return QMessageBox::Warning;
    case BoxKind::Error:
        return QMessageBox::Critical;
    case BoxKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// An empty slot, at first use or after install(nullptr), is filled with the Qt implementation, so
// callers always get a service.
MessageService& MessageService::instance() {
    auto& service = installed();
    if (!service) {
        service = std::make_unique<QtMessageService>();
        routeBeeps();
    }
    return *service;
}

// Passing nullptr empties the slot, and the next instance() call builds a QtMessageService again;
// the beep sink is set anew either way.
void MessageService::install(std::unique_ptr<MessageService> service) {
    installed() = std::move(service);
    routeBeeps();
}

MessageService::Button MessageService::box(BoxKind kind, const QString& caption, const QString& text,
                                           Buttons buttons, Button defaultButton, QWidget* parent) {
    return showBox({kind, caption, text, buttons, defaultButton, parent});
}

MessageService::Button MessageService::information(const QString& caption, const QString& text,
                                                   Buttons buttons, Button defaultButton, QWidget* parent) {
    return box(BoxKind::Information, caption, text, buttons, defaultButton, parent);
}

MessageService::Button MessageService::warning(const QString& caption, const QString& text, Buttons buttons,
                                               Button defaultButton, QWidget* parent) {
    return box(BoxKind::Warning, caption, text, buttons, defaultButton, parent);
}

MessageService::Button MessageService::error(const QString& caption, const QString& text, Buttons buttons,
                                             Button defaultButton, QWidget* parent) {
    return box(BoxKind::Error, caption, text, buttons, defaultButton, parent);
}

MessageService::Button MessageService::question(const QString& caption, const QString& text, Buttons buttons,
                                                Button defaultButton, QWidget* parent) {
    return box(BoxKind::Question, caption, text, buttons, defaultButton, parent);
}

// A chooser that returns nothing, for example on cancel, yields an empty QString; otherwise only
// the first chosen path is kept.
QString MessageService::chooseOne(ChooserKind kind, const QString& caption, const QString& start,
                                  const QString& filter, QWidget* parent) {
    const QStringList chosen = showChooser({kind, caption, start, filter, parent});
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString MessageService::openFileName(const QString& caption, const QString& folder, const QString& filter,
                                     QWidget* parent) {
    return chooseOne(ChooserKind::OpenFile, caption, folder, filter, parent);
}

QStringList MessageService::openFileNames(const QString& caption, const QString& folder,
                                          const QString& filter, QWidget* parent) {
    return showChooser({ChooserKind::OpenFiles, caption, folder, filter, parent});
}

QString MessageService::saveFileName(const QString& caption, const QString& fileName, const QString& filter,
                                     QWidget* parent) {
    return chooseOne(ChooserKind::SaveFile, caption, fileName, filter, parent);
}

// A folder chooser has no file filter, so an empty one is passed on.
QString MessageService::existingFolder(const QString& caption, const QString& folder, QWidget* parent) {
    return chooseOne(ChooserKind::Folder, caption, folder, {}, parent);
}

// With NoButton as the default, the box keeps whatever default QMessageBox chooses itself; exec()
// returns the clicked standard button, which is cast back to Button.
MessageService::Button QtMessageService::showBox(const MessageBoxRequest& request) {
    QMessageBox box(iconOf(request.kind), request.caption, request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    return Button(box.exec());
}

// The single-path dialogs return an empty string on cancel; each such case turns it into an empty
// list so that chooseOne sees no choice.
QStringList QtMessageService::showChooser(const ChooserRequest& request) {
    QWidget* parent = request.parent;
    switch (request.kind) {
    case ChooserKind::OpenFile: {
        const QString file =
            QFileDialog::getOpenFileName(parent, request.caption, request.start, request.filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    case ChooserKind::OpenFiles:
        return QFileDialog::getOpenFileNames(parent, request.caption, request.start, request.filter);
    case ChooserKind::SaveFile: {
        const QString file =
            QFileDialog::getSaveFileName(parent, request.caption, request.start, request.filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    case ChooserKind::Folder: {
        const QString folder = QFileDialog::getExistingDirectory(parent, request.caption, request.start);
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    }
    return {};
}

// The kind of sound is ignored: every sound becomes the platform's one beep.
void QtMessageService::beep(win::BeepSound) {
    QApplication::beep();
}

} // namespace tessarin::gui
