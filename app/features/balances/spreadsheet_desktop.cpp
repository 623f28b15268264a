#include "balances/spreadsheet_desktop.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tessarin::balances {
namespace {

constexpr int kLongestQueryMs = 60000;

} // namespace

bool desktopHasSpreadsheetProgram() {
    const QString mimeType =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("bilanz.xlsx"), QMimeDatabase::MatchExtension).name();
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // The answer decides only whether the written workbook is opened or
    // named, never whether it is written. A busy machine answers in well
    // under a minute; a query that hangs must not hang the program with it,
    // so after a minute the workbook is named, as where no program is.
    if (!process.waitForFinished(kLongestQueryMs)) {
        process.kill();
        process.waitForFinished(-1);
        return false;
    }
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

namespace {

// Every place the desktop's default applications are read from: the lists
// of the user, the machine and the desktop in use, and the folders of
// desktop entries with their caches (a program installed or removed
// changes its folder or cache).
QStringList associationSources() {
    QStringList listNames{QStringLiteral("mimeapps.list")};
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        listNames.prepend(desktop.toLower() + QStringLiteral("-mimeapps.list"));
    QStringList sources;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const QString& name : listNames)
            sources << folder + u'/' + name;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString applications = folder + QStringLiteral("/applications");
        sources << applications << applications + QStringLiteral("/defaults.list")
                << applications + QStringLiteral("/mimeinfo.cache");
        for (const QString& name : listNames)
            sources << applications + u'/' + name;
    }
    return sources;
}

QString stampOf(const QStringList& sources) {
    QString stamp;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        stamp += info.exists() ? QString::number(info.lastModified().toMSecsSinceEpoch()) + u'/' +
                                     QString::number(info.size())
                               : QStringLiteral("-");
        stamp += u'|';
    }
    return stamp;
}

} // namespace

bool desktopHasSpreadsheetProgramCached() {
    // Asking the desktop starts a script that takes a third of a second or
    // more, on every export of a workbook.
    static QString answeredFor;
    static bool answer = false;
    const QStringList sources = associationSources();
    const QString stamp = sources.join(u'\n') + stampOf(sources);
    if (stamp != answeredFor) {
        answer = desktopHasSpreadsheetProgram();
        answeredFor = stamp;
    }
    return answer;
}

bool openWithDesktop(const QString& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

SpreadsheetDesktop& spreadsheetDesktop() {
    static SpreadsheetDesktop desktop{desktopHasSpreadsheetProgramCached, openWithDesktop};
    return desktop;
}

} // namespace tessarin::balances
