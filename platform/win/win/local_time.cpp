/*
 * Keeps one process-wide optional zone behind a mutex: current returns it when set and the system
 * zone otherwise, and localNow turns the clock's instant into that zone.
 */
#include "win/local_time.h"

#include "core/clock.h"

#include <QMutex>
#include <optional>

namespace tessarin::win {
namespace {

QMutex gMutex;
std::optional<QTimeZone> gFixed;

} // namespace

QTimeZone LocalTimeZone::current() {
    QMutexLocker lock(&gMutex);
    return gFixed ? *gFixed : QTimeZone::systemTimeZone();
}

void LocalTimeZone::setFixed(const QTimeZone& zone) {
    QMutexLocker lock(&gMutex);
    gFixed = zone;
}

void LocalTimeZone::useSystem() {
    QMutexLocker lock(&gMutex);
    gFixed.reset();
}

QDateTime toLocalTime(const QDateTime& instant) {
    return instant.toTimeZone(LocalTimeZone::current());
}

QDateTime localNow() {
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(tessarin::Clock::now().time_since_epoch());
    // The epoch milliseconds are taken as UTC, so the zone's offset is applied once.
    return toLocalTime(QDateTime::fromMSecsSinceEpoch(since.count(), Qt::UTC));
}

} // namespace tessarin::win
