/*
 * Parses the line-based dictionary text by trying each trimmed line against three fixed patterns:
 * TABLE, FIELD and INDEX. FIELD and INDEX lines attach to the most recent table, and blank lines
 * and '#' lines are skipped. Results are appended to `description`, so several texts can be parsed
 * into one list.
 */
#include "tables/dictionary_description.h"

#include <QRegularExpression>
#include <QStringList>

namespace tessarin::tables {

namespace {

const QRegularExpression& tableLine() {
    // "TABLE 12 PROJEKTE" gives number 12 and name "PROJEKTE"; the number takes digits only,
    // without a sign.
    static const QRegularExpression re(QStringLiteral(R"(^TABLE\s+(\d+)\s+(\S+)\s*$)"));
    return re;
}

const QRegularExpression& fieldLine() {
    static const QRegularExpression re(
        QStringLiteral(R"re(^FIELD\s+(\S+)\s+([A-Za-z])\s+(\d+)\s+(\d+)(?:\s+"([^"]*)")?\s*$)re"));
    return re;
}

const QRegularExpression& indexLine() {
    // The key takes the rest of the line, so it may contain blanks; the lazy match leaves trailing
    // blanks out.
    static const QRegularExpression re(QStringLiteral(R"(^INDEX\s+(\S+)\s+(\S+)\s+(\S.*?)\s*$)"));
    return re;
}

} // namespace

bool parseDictionaryText(const QString& text, DictionaryDescription& description, QString& error) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const auto bad = [&](const QString& why) {
            // Line numbers count from 1 and include skipped lines. Rows appended before the
            // failing line stay in `description`.
            error = QStringLiteral("Zeile %1: %2: %3").arg(i + 1).arg(why, line);
            return false;
        };
        if (const auto m = tableLine().match(line); m.hasMatch()) {
            description.append({m.captured(1).toInt(), m.captured(2), {}, {}});
            continue;
        }
        // This checks the whole list, so in a second text parsed into the same list, lines before
        // its first TABLE join the last table of the earlier text.
        if (description.isEmpty()) {
            return bad(QStringLiteral("Feld oder Index vor der ersten Tabelle"));
        }
        if (const auto m = fieldLine().match(line); m.hasMatch()) {
            description.last().fields.append(
                {{m.captured(1), m.captured(2).toUpper(), m.captured(3).toInt(), m.captured(4).toInt()},
                 m.captured(5)});
            continue;
        }
        if (const auto m = indexLine().match(line); m.hasMatch()) {
            description.last().orders.append({m.captured(1), m.captured(2), m.captured(3)});
            continue;
        }
        return bad(QStringLiteral("unbekannte Zeile"));
    }
    return true;
}

} // namespace tessarin::tables
