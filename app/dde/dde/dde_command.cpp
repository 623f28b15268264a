/*
 * Splits execute strings at the first "|", upper-cases names and strips leading blanks from
 * answers, as every DDE topic here expects.
 */
#include "dde/dde_command.h"

#include "tables/text_rules.h"

namespace tessarin::dde {

DdeCommand splitCommand(const QString& command) {
    const qsizetype bar = command.indexOf(u'|');
    if (bar < 0)
        return {ddeName(command), command};
    // For "search|A|b" the word is "SEARCH" and the argument "A|b": only the first bar splits.
    return {ddeName(command.left(bar)), command.mid(bar + 1)};
}

QString ddeName(const QString& name) {
    return tables::upperName(name);
}

QString ddeAnswer(const QString& text) {
    qsizetype start = 0;
    // Only spaces are stripped; tabs and other blanks stay.
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return text.mid(start);
}

} // namespace tessarin::dde
