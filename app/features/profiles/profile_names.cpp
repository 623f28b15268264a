/*
 * Compares profile names through tables::comparableName and scans the profile table for a name
 * already in use, putting the table's position back afterwards.
 */
#include "profiles/profile_names.h"

#include "harrowin/my_server.h"
#include "tables/text_rules.h"

using tessarin::harrowin::MyServer;

namespace tessarin::profiles {

bool sameNameIgnoringCase(const QString& left, const QString& right) {
    return tables::comparableName(left) == tables::comparableName(right);
}

bool isStandardProfile(const QString& name) {
    return sameNameIgnoringCase(name, StandardProfileName);
}

bool profileNameTaken(MyServer& profiles, const QString& name, long exceptRecno) {
    // Blank or all-blank names count as taken before the table is touched, so no position needs
    // restoring on that path.
    if (name.trimmed().isEmpty()) {
        return true;
    }
    const long recno = profiles.RecNo();
    // A table that stood past its last record is put there again by GoBottom and Skip rather than
    // by GoTo on the remembered record number.
    const bool wasAtEnd = profiles.Eof();
    bool taken = false;
    for (profiles.GoTop(); !taken && !profiles.Eof(); profiles.Skip()) {
        // The excepted record is skipped so that a renamed profile does not clash with its own
        // stored name; the loop stops at the first match.
        taken = profiles.RecNo() != exceptRecno &&
                sameNameIgnoringCase(profiles.FieldGet("NAME").toString(), name);
    }
    if (wasAtEnd) {
        profiles.GoBottom();
        profiles.Skip();
    } else {
        profiles.GoTo(recno);
    }
    return taken;
}

} // namespace tessarin::profiles
