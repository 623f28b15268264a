#pragma once
// The time zone that local times are shown in, and the local form of an
// instant. Tests fix the zone, so nothing depends on the machine's settings.
#include "win/tessarin_win_export.h"
#include <QDateTime>
#include <QTimeZone>

namespace tessarin::win {

class TESSARIN_WIN_EXPORT LocalTimeZone {
public:
    // The fixed zone when one is set, otherwise the system's.
    static QTimeZone current();
    static void setFixed(const QTimeZone& zone);
    static void useSystem();
};

// `instant` as date and time of day in the current zone, with the offset that
// was in force at that instant (daylight-saving time and half-hour zones
// included).
TESSARIN_WIN_EXPORT QDateTime toLocalTime(const QDateTime& instant);

// The current instant of the injectable clock, in the current zone.
TESSARIN_WIN_EXPORT QDateTime localNow();

} // namespace tessarin::win
