/*
 * Keeps one process-wide date format behind a mutex, starting as "dd.MM.yyyy", and formats dates
 * with it.
 */
#include "win/date_format.h"

#include <QMutex>

namespace tessarin::win {

namespace {

QMutex formatLock;

QString& currentFormat() {
    // A function-local static, built on the first call.
    static QString format = QStringLiteral("dd.MM.yyyy");
    return format;
}

} // namespace

QString dateFormat() {
    const QMutexLocker locker(&formatLock);
    return currentFormat();
}

void setDateFormat(const QString& format) {
    const QMutexLocker locker(&formatLock);
    currentFormat() = format;
}

QString dateText(const QDate& date) {
    // The format is copied under the lock, and the date is formatted after the lock is released.
    return date.isValid() ? date.toString(dateFormat()) : QString();
}

} // namespace tessarin::win
