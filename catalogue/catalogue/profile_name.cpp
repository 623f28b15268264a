/*
 * Matches profile names exactly once trailing spaces are stripped from both sides, and positions a
 * profile table on the first matching record with a Locate scan.
 */
#include "catalogue/profile_name.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

namespace {

// Only trailing spaces are removed, so a leading blank or a trailing tab still makes two names
// differ.
QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

} // namespace

bool sameProfileName(const QString& stored, const QString& wanted) {
    return withoutTrailingBlanks(stored) == withoutTrailingBlanks(wanted);
}

bool locateProfile(MyServer& profiles, const QString& wanted) {
    if (!profiles.Used()) {
        return false;
    }
    return profiles.Locate([&wanted](dbGeneralDBServer& server) {
        return sameProfileName(server.FieldGet("NAME").toString(), wanted);
    }) && !profiles.Eof();
}

} // namespace tessarin::catalogue
