/*
 * Turns release text into a Release and gives each release's fixed version strings.
 */
#include "release.h"

namespace tessarin::cadhost {

bool releaseFromText(const QString& text, Release& release) {
    // Only the part before the first dot counts: " 15.0 " gives "15", while "150" fails and leaves
    // release unchanged.
    const QString major = text.trimmed().section(QLatin1Char('.'), 0, 0);
    if (major == QLatin1String("14"))
        release = Release::R14;
    else if (major == QLatin1String("15"))
        release = Release::R15;
    else
        return false;
    return true;
}

QString acadVer(Release release) {
    return release == Release::R14 ? QStringLiteral("14.01") : QStringLiteral("15.0");
}

QString releaseKey(Release release) {
    return release == Release::R14 ? QStringLiteral("R14.0") : QStringLiteral("R15.0");
}

} // namespace tessarin::cadhost
