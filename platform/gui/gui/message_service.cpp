#include "gui/message_service.h"

#include "gui/window_placement.h"
#include "win/quit_request.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWindow>

namespace tessarin::gui {
namespace {

using win::QuitRequest;

std::unique_ptr<MessageService>& installed() {
    static std::unique_ptr<MessageService> service;
    return service;
}

// Sounds asked for below the GUI layer reach whichever service is installed.
void routeBeeps() {
    win::setBeepSink([](win::BeepSound sound) { MessageService::instance().beep(sound); });
}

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

// A box or chooser asked for without a window belongs to the window the
// user sees: the active one, or else the program's one visible window (the
// welcome window while the program starts). Left without an owner, Qt
// places it by whatever window last had the focus, which may be hidden or
// gone by then, and the box opens off the centre of what it speaks of.
QWidget* ownerOf(QWidget* parent) {
    if (parent != nullptr)
        return parent;
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active->isVisible())
        return active;
    QWidget* owner = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || window->isMinimized() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        if (owner != nullptr)
            return nullptr; // several: none of them is the one
        owner = window;
    }
    return owner;
}

// A message box takes its size only as it is shown, after Qt has placed it
// by the size it had before; placed again then, before the window manager
// maps it, it opens centred over its owner (on the screen without one).
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        centreOver(this, parentWidget(), size());
    }
};

// A window of the program other than `dialog` that stays on top of the
// others (a balance window the CAD side opened, the object explorer): the
// active one where it does, else the first; nullptr for none.
QWidget* windowStayingOnTop(const QWidget* dialog) {
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == dialog || !window->isVisible() ||
            !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        if (window->isActiveWindow())
            return window;
        if (found == nullptr)
            found = window;
    }
    return found;
}

// Keeps a box or chooser in front of every window of the program, and so
// under the mouse, for as long as it is up, whoever opened those windows.
// Where a window of the program stays on top of the others, the box does as
// well, and the window system takes it as that window's box: a window
// manager raises a modal box together with the window it belongs to, within
// that window's layer, so a box of the main window would stay under the
// window on top whatever it asks. A window shown while the box is up (the CAD
// side opens windows while a box waits) has the box come to the front again;
// a box opened from it comes in front of it in turn.
class KeptInFront : public QObject {
public:
    explicit KeptInFront(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        if (QWidget* onTop = windowStayingOnTop(dialog)) {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
            dialog->winId();
            if (dialog->windowHandle() != nullptr)
                dialog->windowHandle()->setTransientParent(onTop->windowHandle());
        }
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || watched == dialog_ || !watched->isWidgetType())
            return false;
        const auto* shown = static_cast<const QWidget*>(watched);
        const Qt::WindowType type = shown->windowType();
        if (shown->isWindow() && !shown->isModal() && !dialog_->isAncestorOf(shown) &&
            (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
            QMetaObject::invokeMethod(this, &KeptInFront::comeForward, Qt::QueuedConnection);
        return false;
    }

private:
    void comeForward() {
        if (!dialog_->isVisible())
            return;
        // Set on the shown window directly: a widget given new flags while
        // it is shown is hidden and shown again, which ends its dialog. The
        // window manager then puts it at the top of the windows on top.
        QWindow* window = dialog_->windowHandle();
        if (window != nullptr && !window->flags().testFlag(Qt::WindowStaysOnTopHint) &&
            windowStayingOnTop(dialog_) != nullptr)
            window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
        dialog_->raise();
        dialog_->activateWindow();
    }

    QWidget* dialog_;
};

void keepInFront(QWidget* dialog) {
    new KeptInFront(dialog);
}

} // namespace

int captionWidth(const QString& caption) {
    // The title bar's font is the window manager's: a bold face of about the
    // program's size needs a sixth more room than the program's own font,
    // and the bar keeps about 120 pixels for its icon and buttons.
    return QFontMetrics(QApplication::font()).horizontalAdvance(caption) * 7 / 6 + 120;
}

MessageService& MessageService::instance() {
    auto& service = installed();
    if (!service) {
        service = std::make_unique<QtMessageService>();
        routeBeeps();
    }
    return *service;
}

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

std::optional<QFont> MessageService::chooseFont(const QFont& initial, QWidget* parent,
                                                const QString& caption) {
    return showFontChooser({caption, initial, parent});
}

QString MessageService::existingFolder(const QString& caption, const QString& folder, QWidget* parent) {
    return chooseOne(ChooserKind::Folder, caption, folder, {}, parent);
}

// The dialogs live on the heap behind a guarded pointer: while one is open,
// its nested event loop may destroy the parent window, which takes the
// dialog with it. Once the program is asked to quit nothing is shown any
// more; a quit request ends the nested loop of the dialog that is up, which
// then answers nothing.
MessageService::Button QtMessageService::showBox(const MessageBoxRequest& request) {
    if (QuitRequest::requested())
        return QMessageBox::NoButton;
    QPointer<QMessageBox> box = new CentredMessageBox(iconOf(request.kind), request.caption, request.text,
                                                      request.buttons, ownerOf(request.parent));
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    // A box with a short text would be narrower than its caption, which the
    // window manager then cuts in the middle.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(
            new QSpacerItem(captionWidth(request.caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    keepInFront(box);
    if (request.topmost) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        box->show();
        box->raise();
        box->activateWindow();
    }
    const int answer = box->exec();
    if (!box)
        return QMessageBox::NoButton;
    delete box.data();
    return QuitRequest::requested() ? QMessageBox::NoButton : Button(answer);
}

QStringList QtMessageService::showChooser(const ChooserRequest& request) {
    if (QuitRequest::requested())
        return {};
    QPointer<QFileDialog> dialog =
        new QFileDialog(ownerOf(request.parent), request.caption, request.start, request.filter);
    keepInFront(dialog);
    switch (request.kind) {
    case ChooserKind::OpenFile:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case ChooserKind::OpenFiles:
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case ChooserKind::SaveFile:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        break;
    case ChooserKind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    const int result = dialog->exec();
    if (!dialog)
        return {};
    const QStringList chosen =
        result == QDialog::Accepted && !QuitRequest::requested() ? dialog->selectedFiles() : QStringList();
    delete dialog.data();
    return chosen;
}

std::optional<QFont> QtMessageService::showFontChooser(const FontRequest& request) {
    if (QuitRequest::requested())
        return std::nullopt;
    QPointer<QFontDialog> dialog = new QFontDialog(request.initial, ownerOf(request.parent));
    keepInFront(dialog);
    if (!request.caption.isEmpty())
        dialog->setWindowTitle(request.caption);
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    const std::optional<QFont> chosen = result == QDialog::Accepted && !QuitRequest::requested()
                                            ? std::optional<QFont>(dialog->selectedFont())
                                            : std::nullopt;
    delete dialog.data();
    return chosen;
}

QtMessageService::QtMessageService(SoundPlayer player) : player_(std::move(player)) {}

void QtMessageService::beep(win::BeepSound sound) {
    if (!player_ || !player_(themeSoundName(sound))) {
        QApplication::beep();
    }
}

} // namespace tessarin::gui
