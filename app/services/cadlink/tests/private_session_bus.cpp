#include "private_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>
#include <csignal>

namespace tessarin::cadlink::test {

void PrivateSessionBus::SetUp() {
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon_.waitForStarted(10000));
    QByteArray address;
    QDeadlineTimer deadline(10000);
    while (!address.contains('\n') && !deadline.hasExpired() && daemon_.waitForReadyRead(1000))
        address += daemon_.readAllStandardOutput();
    ASSERT_TRUE(address.contains('\n')) << "dbus-daemon gab keine Adresse";
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
}

void PrivateSessionBus::TearDown() {
    endServers();
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

void PrivateSessionBus::endServers() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return;
    QList<uint> ended;
    for (const QString& name : bus->registeredServiceNames().value()) {
        if (name.startsWith(QLatin1Char(':')) || name == QLatin1String("org.freedesktop.DBus"))
            continue;
        const uint pid = bus->servicePid(name).value();
        if (pid == 0 || pid == uint(QCoreApplication::applicationPid()) || ended.contains(pid))
            continue;
        ::kill(pid_t(pid), SIGTERM);
        ended << pid;
    }
    // Wait until their names are gone, so the next start is a new program.
    QDeadlineTimer deadline(5000);
    for (;;) {
        bool anyLeft = false;
        for (const QString& name : bus->registeredServiceNames().value())
            anyLeft = anyLeft || (!name.startsWith(QLatin1Char(':')) &&
                                  name.startsWith(QLatin1String("org.tessarin.")) &&
                                  bus->servicePid(name).value() != uint(QCoreApplication::applicationPid()));
        if (!anyLeft || deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
}

} // namespace tessarin::cadlink::test
