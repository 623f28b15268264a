/*
 * Starts a dbus-daemon of its own for the test program and points this process's session bus at
 * it. At the end it stops every program that took a well-known name on that bus, then kills the
 * daemon. SetUp sets the address before it asks for the session-bus connection, because that
 * connection is found through the environment variable.
 */
#include "private_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <csignal>

namespace tessarin::cadlink::test {

void PrivateSessionBus::SetUp() {
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon_.waitForStarted(-1)) << "dbus-daemon startete nicht";
    // However long a loaded machine takes: the test's time limit bounds the wait.
    QByteArray address;
    // --print-address writes the address as one line, which may arrive in pieces, so reading goes
    // on until its newline is there.
    while (!address.contains('\n') && daemon_.waitForReadyRead(-1))
        address += daemon_.readAllStandardOutput();
    ASSERT_TRUE(address.contains('\n')) << "dbus-daemon gab keine Adresse";
    // trimmed() drops the newline, so the variable holds the bare address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
}

void PrivateSessionBus::TearDown() {
    // Servers are told to end while the bus still runs, so endServers can watch their names
    // disappear.
    endServers();
    daemon_.kill();
    daemon_.waitForFinished(-1);
}

void PrivateSessionBus::endServers() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return;
    QList<uint> ended;
    // Unique names (starting with ':') and the bus's own name are skipped, and a process that owns
    // several names is signalled only once.
    for (const QString& name : bus->registeredServiceNames().value()) {
        if (name.startsWith(QLatin1Char(':')) || name == QLatin1String("org.freedesktop.DBus"))
            continue;
        const uint pid = bus->servicePid(name).value();
        if (pid == 0 || pid == uint(QCoreApplication::applicationPid()) || ended.contains(pid))
            continue;
        ::kill(pid_t(pid), SIGTERM);
        ended << pid;
    }
    // Wait until their names are gone, so the next start is a new program
    // (bounded by the test's time limit).
    const auto anyLeft = [bus] {
        for (const QString& name : bus->registeredServiceNames().value())
            if (!name.startsWith(QLatin1Char(':')) && name.startsWith(QLatin1String("org.tessarin.")) &&
                bus->servicePid(name).value() != uint(QCoreApplication::applicationPid()))
                return true;
        return false;
    };
    while (anyLeft())
        QThread::msleep(20);
}

} // namespace tessarin::cadlink::test
