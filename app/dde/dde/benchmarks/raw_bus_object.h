#pragma once
// A plain D-Bus object beside a benchmark's DDE service, on the same
// connection: the measure for what the DDE layer and its handler add to a
// bare call. Echo(s) -> s carries a text as a request does; Accept(s) -> b
// carries a text and answers as an execute does; Ping() carries nothing.
#include <QDBusConnection>
#include <QObject>
#include <QString>

class RawBusObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tessarin.test.Raw")

public:
    // Registers the object as "/raw" on the session bus.
    bool registerOnSessionBus() {
        return QDBusConnection::sessionBus().registerObject(QStringLiteral("/raw"), this,
                                                            QDBusConnection::ExportAllSlots);
    }

public slots:
    QString Echo(const QString& text) { return text; }
    bool Accept(const QString& text) { return !text.isEmpty(); }
    void Ping() {}
};
