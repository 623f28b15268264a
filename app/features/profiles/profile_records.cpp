/*
 * Builds and removes records of the profile table: the table name derived from an id, the check
 * that name and description fit, the append of a new record under a free name, and the search by
 * table name. appendProfileRecord leaves its record current and unsaved; a caller that gives up on
 * it calls discardProfileRecord.
 */
#include "profiles/profile_records.h"

#include "catalogue/db_obj_prof.h"
#include "catalogue/id_counter.h"
#include "fennick/field_write.h"
#include "harrowin/db_auto_inc.h"
#include "harrowin/table_text.h"
#include "profiles/profile_names.h"

using tessarin::harrowin::dbAutoInc;
using tessarin::harrowin::dbBufferedServer;
using tessarin::harrowin::MyServer;

namespace tessarin::profiles {

QString profileTableName(long id) {
    // Padded to four digits and never cut: 7 gives "VKRX0007", 12345 gives "VKRX12345".
    return QStringLiteral("VKRX%1").arg(id, 4, 10, QLatin1Char('0'));
}

bool acceptStorableProfileTexts(const QString& caption, const QString& name, const QString& info,
                                QWidget* owner) {
    // Only the name is checked against a width, that of the NAME field; the description entry
    // carries none.
    const int nameWidth = harrowin::textWidth(catalogue::dbObjProf::Structure(), QStringLiteral("NAME"));
    return fennick::acceptStorableTexts(caption,
                                        {{QStringLiteral("Der Profilname"), name, nameWidth},
                                         {QStringLiteral("Die Profilbeschreibung"), info}},
                                        owner);
}

QString appendProfileRecord(MyServer& profiles, QString name, const QString& info,
                            const std::function<void(const QString& newName)>& renamed) {
    // The name-taken look compares the spelling the table stores.
    name = harrowin::composedText(name);
    // Each digit goes onto the grown name, not onto the original: with "Plan" and "Plan1" taken,
    // "Plan" tries "Plan1" and stores "Plan12". A blank name always counts as taken, so "" goes on
    // to "1" and "12".
    for (int n = 1; profileNameTaken(profiles, name); ++n) {
        name += QString::number(n);
        if (renamed) {
            renamed(name);
        }
    }
    dbAutoInc* counter = catalogue::idCounter();
    // Without a counter the id is 0, which the next test refuses like a bad id, before any record
    // is appended.
    const long id = counter ? counter->NewID(QStringLiteral("OBJPROF")) : 0;
    if (id <= 0 || !profiles.Append()) {
        return QString();
    }
    const QString table = profileTableName(id);
    // The fields are written in this order and the chain stops at the first refusal; the partly
    // filled record is then discarded so that no half record stays current.
    if (!(profiles.FieldPut("NR", static_cast<double>(id)) && profiles.FieldPut("NAME", name) &&
          profiles.FieldPut("INFO", info) && profiles.FieldPut("DATEI", table))) {
        discardProfileRecord(profiles);
        return QString();
    }
    return table;
}

bool locateProfileTable(MyServer& profiles, const QString& table) {
    // The search always starts at the top, and both sides are trimmed before the comparison.
    for (profiles.GoTop(); !profiles.Eof(); profiles.Skip()) {
        if (profiles.FieldGetTrim("DATEI").toString().compare(table.trimmed(), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void discardProfileRecord(dbBufferedServer& profiles) {
    profiles.Refresh();
    profiles.Delete();
}

} // namespace tessarin::profiles
