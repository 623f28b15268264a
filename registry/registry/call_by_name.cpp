/*
 * Invokes a meta-object method chosen by name and argument count. Each argument is first converted
 * to the method's declared parameter type, then wrapped as a QGenericArgument that points into the
 * converted copies. A return buffer of the method's own type is passed unless the method returns
 * void. The call is made with a direct connection, so it runs synchronously on the caller's
 * thread.
 */
#include "registry/call_by_name.h"

#include <QMetaMethod>
#include <array>

namespace tessarin::registry {

namespace {

// Overloads are told apart only by their count: "hkey" with no arguments finds hKey(), and with
// one argument it finds hKey(RegistryRoot).
QMetaMethod findOperation(const QMetaObject* meta, const QString& operation, qsizetype count) {
    // The most derived class comes last in the method table, so search from
    // the end: its replacement wins over the base's declaration.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.parameterCount() == count &&
            QString::fromLatin1(method.name()).compare(operation, Qt::CaseInsensitive) == 0)
            return method;
    }
    return {};
}

} // namespace

bool callByName(QObject* object, const QString& operation, const QVariantList& arguments, QVariant* result) {
    constexpr qsizetype kMaxArguments = 10;
    if (!object || arguments.size() > kMaxArguments)
        return false;
    const QMetaMethod method = findOperation(object->metaObject(), operation, arguments.size());
    if (!method.isValid())
        return false;

    // These copies must outlive invoke, because each QGenericArgument only points at their data.
    QVariantList converted;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QVariant argument = arguments[i];
        if (!argument.convert(method.parameterMetaType(int(i))))
            return false;
        converted.append(argument);
    }
    // Unused slots stay default QGenericArguments, which invoke treats as absent, so fewer than
    // ten arguments are passed through the same call.
    std::array<QGenericArgument, kMaxArguments> generic{};
    for (qsizetype i = 0; i < converted.size(); ++i)
        generic[i] = QGenericArgument(converted[i].typeName(), converted[i].constData());

    // answer holds a default value of the return type, and invoke writes the result into its data.
    QVariant answer(method.returnMetaType());
    const QGenericReturnArgument returned = method.returnMetaType().id() == QMetaType::Void
                                                ? QGenericReturnArgument()
                                                : QGenericReturnArgument(method.typeName(), answer.data());
    if (!method.invoke(object, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                       generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]))
        return false;
    if (result)
        *result = answer;
    return true;
}

} // namespace tessarin::registry
