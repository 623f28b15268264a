#pragma once
// How automation values travel on the bus. Every value is one D-Bus variant:
//   text                      s
//   whole number              i, or x beyond 32 bits
//   other number              d
//   logical                   b
//   array (QVariantList)      av, elements in turn any of these
//   object reference          o, an object of the server that answered
//   date, date and time,      (ss) tagged: ("date", "yyyy-MM-dd"),
//   empty                       ("datetime", ISO 8601 with milliseconds), ("empty", "")
// The interface org.tessarin.Automation of an object has
//   Invoke(s member, av arguments) -> v     call a method
//   Get(s member, av arguments) -> v        read a property
//   Put(s member, v value) -> v             write it; answers the value now stored
// and its errors are org.tessarin.Automation.UnknownName, .BadParamCount,
// .TypeMismatch, .UnknownObject, and .Exception for an error the server
// reports: its message is the description, followed by subsystem (s) and code (x).
#include <QDBusObjectPath>
#include <QVariant>
#include <functional>
#include <optional>

namespace tessarin::ipc {

namespace wire {
inline const QString unknownName = QStringLiteral("org.tessarin.Automation.UnknownName");
inline const QString badParamCount = QStringLiteral("org.tessarin.Automation.BadParamCount");
inline const QString typeMismatch = QStringLiteral("org.tessarin.Automation.TypeMismatch");
inline const QString unknownObject = QStringLiteral("org.tessarin.Automation.UnknownObject");
inline const QString exception = QStringLiteral("org.tessarin.Automation.Exception");
} // namespace wire

// Answers the path of a value that is an object reference, nothing for any
// other value; a reference that cannot travel answers an empty path.
using ObjectToPath = std::function<std::optional<QDBusObjectPath>(const QVariant&)>;
// The value that stands for an object reference that arrived.
using PathToObject = std::function<QVariant(const QDBusObjectPath&)>;

// The form of a value that goes into a QDBusVariant; nothing for a value of
// a type that cannot travel.
std::optional<QVariant> toWire(const QVariant& value, const ObjectToPath& objectToPath);
// The value of an argument or answer as it arrived; an invalid QVariant is empty.
QVariant fromWire(const QVariant& arrived, const PathToObject& pathToObject);

// Registers the tagged value with Qt's D-Bus type system; called by both sides.
void registerWireTypes();

} // namespace tessarin::ipc
