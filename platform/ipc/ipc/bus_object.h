#pragma once
// A D-Bus object tree (a path and everything below it) whose calls go to one
// handler function. The handler gets the call and answers it itself, when it
// is ready: the answer may come after a modal box or a nested event loop.
#include <QDBusVirtualObject>
#include <functional>

namespace tessarin::ipc {

class BusObject : public QDBusVirtualObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QDBusMessage& call, const QDBusConnection& connection)>;

    BusObject(Handler handler, QString introspectionXml, QObject* parent = nullptr);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    Handler handler_;
    QString introspectionXml_;
};

} // namespace tessarin::ipc
