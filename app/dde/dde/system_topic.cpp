/*
 * Serves the SYSTEM topic: `request` answers "" for LAUFWERK, the program folder for VUV-PFAD, the
 * shell's active project for AKTIVES-PROJEKT, a sibling of the program folder for the four other
 * *-PFAD items, and "" for any other item. `execute` answers true for every word. Three words act:
 * QUIT goes through the link when the source gives one, SHOW raises the main window, and COPY puts
 * the argument on the clipboard.
 */
#include "dde/system_topic.h"

#include "base/main_window.h"
#include "base/shell_cad_link.h"
#include "fennick/program_folder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariant>

namespace tessarin::dde {

namespace {

// The items that answer a folder beside the program folder, with its name.
QString siblingOfItem(const QString& item) {
    // "SYS-PFAD" yields "SYS"; a word that is none of these four, such as "XYZ-PFAD", yields ""
    // and `request` then answers "".
    for (const char* sibling : {"SYS", "GFK", "USR", "PRG"}) {
        if (item == QLatin1String(sibling) + QStringLiteral("-PFAD"))
            return QLatin1String(sibling);
    }
    return {};
}

} // namespace

SystemTopic::SystemTopic(QWidget* mainWindow, CadLinkSource cadLink)
    : mainWindow_(mainWindow), cadLink_(std::move(cadLink)) {}

QStringList SystemTopic::items() const {
    return {QStringLiteral("LAUFWERK"),       QStringLiteral("VUV-PFAD"), QStringLiteral("GFK-PFAD"),
            QStringLiteral("PRG-PFAD"),       QStringLiteral("USR-PFAD"), QStringLiteral("SYS-PFAD"),
            QStringLiteral("AKTIVES-PROJEKT")};
}

QString SystemTopic::request(const QString& item) {
    // Linux paths have no drive part.
    if (item == QLatin1String("LAUFWERK"))
        return {};
    if (item == QLatin1String("VUV-PFAD"))
        return fennick::programFolder();
    if (item == QLatin1String("AKTIVES-PROJEKT")) {
        // `mainWindow_` is a QPointer, so `data()` is null once the window is destroyed; no shell
        // means an empty answer.
        const base::MainWindow* shell = base::MainWindow::of(mainWindow_.data());
        return shell != nullptr ? shell->AKTIVESPROJEKT() : QString();
    }
    const QString sibling = siblingOfItem(item);
    return sibling.isEmpty() ? QString() : fennick::siblingFolder(sibling);
}

bool SystemTopic::execute(const DdeCommand& command) {
    if (command.word == QLatin1String("QUIT")) {
        // The CAD program asks about unsaved drawings itself; it is never forced.
        if (base::ShellCadLink* link = cadLink_ ? cadLink_() : nullptr)
            link->quit();
    } else if (command.word == QLatin1String("SHOW")) {
        raiseMainWindow();
    } else if (command.word == QLatin1String("COPY")) {
        // The argument is copied because `replace` changes its string in place.
        QString text = command.argument;
        QGuiApplication::clipboard()->clear();
        // Each bar becomes a Windows line break: "a|b" is put on the clipboard as "a\r\nb".
        QGuiApplication::clipboard()->setText(text.replace(u'|', QStringLiteral("\r\n")));
    }
    // "VKRXLOADED" and any other word: nothing to do.
    return true;
}

void SystemTopic::raiseMainWindow() const {
    if (!mainWindow_)
        return;
    // Only the minimized flag is cleared, so a maximized or full-screen window keeps that state.
    mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

} // namespace tessarin::dde
