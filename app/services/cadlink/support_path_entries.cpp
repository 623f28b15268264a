/*
 * Splits a support path into normalised entries once, then answers membership by exact match of
 * the normalised folder name.
 */
#include "cadlink/support_path_entries.h"
#include "win/upper_name.h"

namespace tessarin::cadlink {

SupportPathEntries::SupportPathEntries(const QString& supportPath) {
    for (const QString& entry : supportPath.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        entries_ << comparable(entry);
}

bool SupportPathEntries::contains(const QString& folder) const {
    return entries_.contains(comparable(folder));
}

QString SupportPathEntries::comparable(const QString& folder) {
    QString text = folder.trimmed();
    // At least one character is kept, so a lone "/" stays as it is, while "c:\x\" becomes "C:\X".
    while (text.size() > 1 && (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))))
        text.chop(1);
    return win::upperName(text);
}

} // namespace tessarin::cadlink
