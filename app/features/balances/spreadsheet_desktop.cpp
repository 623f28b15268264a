#include "balances/spreadsheet_desktop.h"

#include "gui/desktop_opener.h"
#include "gui/desktop_query.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tessarin::balances {
namespace {

// A busy machine answers in well under a minute; a query that hangs must
// not keep the workbook's box from coming.
constexpr std::chrono::minutes longestQuery{1};

const QString queryProgram = QStringLiteral("xdg-mime");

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

// Whether the query's answer is the name of one desktop entry on a line of
// its own: anything else (an empty line, a message, bytes of no meaning)
// names no program, whatever the query's exit status says.
bool namesOneProgram(const QByteArray& output) {
    static const QRegularExpression desktopEntry(QStringLiteral("^[A-Za-z0-9._-]+\\.desktop\\n?\\z"));
    return desktopEntry.match(QString::fromLatin1(output)).hasMatch();
}

} // namespace

void askDesktopForSpreadsheetProgram(QObject* asker, SpreadsheetDesktop::Answered answered) {
    // Asking the desktop starts a script that takes a third of a second or
    // more, on every export of a workbook; the answer is kept for as long
    // as what it is made of stays.
    static QString answeredFor;
    static bool answer = false;
    const QString query = QStandardPaths::findExecutable(queryProgram);
    const QStringList sources = associationSources() << query;
    const QString stamp = sources.join(u'\n') + stampOf(sources);
    if (stamp == answeredFor) {
        answered(answer);
        return;
    }
    const QString mimeType =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("bilanz.xlsx"), QMimeDatabase::MatchExtension).name();
    gui::DesktopQuery::ask(
        asker, queryProgram, {QStringLiteral("query"), QStringLiteral("default"), mimeType}, longestQuery,
        [stamp, answered = std::move(answered)](const gui::DesktopQuery::Answer& reply) {
            const bool associated = reply.answered && reply.exitCode == 0 && namesOneProgram(reply.output);
            // A query given up has no answer to keep.
            if (reply.answered) {
                answeredFor = stamp;
                answer = associated;
            }
            answered(associated);
        });
}

bool openWithDesktop(const QString& file, const SpreadsheetDesktop::Refusal& refused) {
    return gui::DesktopOpener::instance().open(file, refused);
}

SpreadsheetDesktop& spreadsheetDesktop() {
    static SpreadsheetDesktop desktop{askDesktopForSpreadsheetProgram, openWithDesktop};
    return desktop;
}

} // namespace tessarin::balances
