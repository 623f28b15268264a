#pragma once
// The client's handle of an automation object: a server's object reached by
// late binding. invoke, get and put name the member; arguments and answers
// are QVariants (text, numbers, logical, QDate, QDateTime, QVariantList,
// empty as an invalid QVariant, and AutomationObject for object references,
// which can be called in turn). Every call waits for the answer in a local
// event loop without user input; a server that ends meanwhile gives an error
// at once. Failures come back as the error object of the result.
#include "automation_error.h"
#include "bus_call.h"
#include "ipc/tessarin_ipc_export.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace tessarin::ipc {

struct AutomationResult {
    QVariant value;
    AutomationError error;
    bool ok() const { return error.isNull(); }
};

class TESSARIN_IPC_EXPORT AutomationObject {
public:
    AutomationObject() = default;
    // service: the bus name of the server; path: the object's path on it.
    AutomationObject(QString service, QString path);

    bool isNull() const { return service_.isEmpty(); }
    const QString& service() const { return service_; }
    const QString& path() const { return path_; }

    AutomationResult invoke(const QString& member, const QVariantList& arguments = {}) const;
    AutomationResult get(const QString& property, const QVariantList& arguments = {}) const;
    AutomationResult put(const QString& property, const QVariant& value) const;

    // Milliseconds a call may wait; noTimeout (the default) waits while the server lives.
    void setTimeout(int milliseconds) { timeout_ = milliseconds; }
    int timeout() const { return timeout_; }

    bool operator==(const AutomationObject& other) const {
        return service_ == other.service_ && path_ == other.path_;
    }

private:
    AutomationResult call(const QString& kind, const QString& member, const QVariant& argument) const;

    QString service_;
    QString path_;
    int timeout_ = noTimeout;
};

} // namespace tessarin::ipc

Q_DECLARE_METATYPE(tessarin::ipc::AutomationObject)
