/*
 * Answers whether the desktop has a program set to open spreadsheet workbooks, and opens files
 * through the desktop. It bundles both functions into one shared SpreadsheetDesktop object.
 */
#include "balances/spreadsheet_desktop.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tessarin::balances {

bool desktopHasSpreadsheetProgram() {
    // Looks up the MIME type of a workbook by its extension only; the file named here need not
    // exist.
    const QString mimeType =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("bilanz.xlsx"), QMimeDatabase::MatchExtension).name();
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Without xdg-mime the desktop cannot be asked, so the answer is no.
    if (query.isEmpty())
        return false;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // A process that fails to start or runs past five seconds also gives no.
    if (!process.waitForFinished(5000))
        return false;
    // A program counts as present only when the query succeeds and prints a non-blank name.
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

bool openWithDesktop(const QString& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

SpreadsheetDesktop& spreadsheetDesktop() {
    // Built on first call and then shared; the two functions are the real desktop's, fixed at that
    // point.
    static SpreadsheetDesktop desktop{desktopHasSpreadsheetProgram, openWithDesktop};
    return desktop;
}

} // namespace tessarin::balances
