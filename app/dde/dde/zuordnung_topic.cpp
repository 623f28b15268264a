/*
 * Finds the land-use entry for a command word. execute seeks the assignment table using the
 * comparable form of NUTZUNG, and request then answers CODE_NR from whichever record that seek
 * left current.
 */
#include "dde/zuordnung_topic.h"

#include "catalogue/db_nutz_zu_ord.h"
#include "gui/message_service.h"
#include "tables/exact_seek.h"
#include "tables/text_rules.h"
#include "utility/log_file.h"
#include "win/local_time.h"

using tessarin::harrowin::MyServer;

namespace tessarin::dde {

// An unopened table or end of file gives an empty answer, which is what follows a failed seek.
QString ZuordnungTopic::request(const QString&) {
    if (!assignments_.Status() || assignments_.Eof())
        return {};
    return assignments_.FieldGetTrim("CODE_NR").toString();
}

bool ZuordnungTopic::execute(const DdeCommand& command) {
    if (!assignments_.Status()) {
        gui::MessageService::instance().warning(
            QStringLiteral("Fehler"), QStringLiteral("Datenbank mit Zuordnungstabelle nicht gefunden!"));
        return true;
    }
    // Comparing normalized forms on both sides lets " wa " match WA, and the predicate makes the
    // seek exact, so "W" does not match WA.
    const QString key = tables::comparableName(command.word);
    const bool found = tables::seekExactly(assignments_, key, [&key](const MyServer& table) {
        return tables::comparableName(table.FieldGet("NUTZUNG").toString()) == key;
    });
    // A miss is only logged, with today's date; no box is shown.
    if (!found) {
        log_.Write(QStringLiteral("Kein Schlüsseleintrag für ") + command.word +
                   QStringLiteral(" gefunden!(") +
                   win::localNow().date().toString(QStringLiteral("dd.MM.yyyy")) + u')');
    }
    return true;
}

} // namespace tessarin::dde
