/*
 * Calls members of a QObject by name at run time. Names are compared without regard to case
 * through equalsIgnoreCase. Lookups start at QObject's own method and property counts, so only
 * members that subclasses declare are found. call() converts each QVariant argument to its
 * parameter type and passes up to ten of them to QMetaMethod::invoke. It hands back the return
 * value in an Outcome. invoke prefers methods and get prefers properties, and each falls back to
 * the other.
 */
#include "member_dispatch.h"

#include "core/cp1252.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <array>

namespace tessarin::ipc {

namespace {

using Failure = MemberDispatch::Failure;
using Outcome = MemberDispatch::Outcome;

bool sameName(const QByteArray& declared, const QString& member) {
    return equalsIgnoreCase(declared.toStdString(), member.toStdString());
}

int findProperty(const QMetaObject* meta, const QString& member) {
    // The first property whose name matches wins.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        if (sameName(meta->property(i).name(), member))
            return i;
    return -1;
}

// The methods of that name, public Q_INVOKABLE ones only.
QList<QMetaMethod> findMethods(const QMetaObject* meta, const QString& member) {
    QList<QMetaMethod> found;
    // methodType Method leaves out signals, slots and constructors.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Method && method.access() == QMetaMethod::Public &&
            sameName(method.name(), member))
            found << method;
    }
    return found;
}

// Converts an argument to the declared type in place; false when it cannot be.
bool convertTo(QVariant& value, QMetaType type) {
    // A QVariant parameter takes the value unchanged.
    if (type == QMetaType::fromType<QVariant>())
        return true;
    // A QObject pointer parameter takes only an empty value, which becomes a null pointer, or an
    // object of the declared class or a subclass of it.
    if (type.flags() & QMetaType::PointerToQObject) {
        bool isObject = false;
        QObject* object = MemberDispatch::objectIn(value, &isObject);
        if (!isObject && value.isValid())
            return false;
        if (object && !object->metaObject()->inherits(type.metaObject()))
            return false;
        // Wraps the pointer in a variant of the exact declared pointer type, so constData below
        // points at that pointer.
        value = QVariant(type, &object);
        return true;
    }
    if (!value.isValid()) {
        value = QVariant(type); // empty becomes the type's default, as in COM
        return true;
    }
    if (value.metaType() == type)
        return true;
    // Reached only when the value is not already a list, so a list parameter needs a list.
    if (type == QMetaType::fromType<QVariantList>())
        return false;
    // Lists and objects are never converted to scalar types.
    if (value.metaType() == QMetaType::fromType<QVariantList>() || MemberDispatch::objectIn(value))
        return false;
    // Anything else goes through QVariant's conversion, for example the string "42" to int.
    return value.convert(type);
}

Outcome call(QObject* object, const QMetaMethod& method, QVariantList arguments) {
    // Ten slots, as QMetaMethod::invoke takes; unused ones stay default-constructed and are
    // ignored.
    std::array<QGenericArgument, 10> generic{};
    const QList<QByteArray> typeNames = method.parameterTypes();
    // The arguments are taken by value, so converting them in place leaves the caller's list
    // unchanged.
    for (int i = 0; i < arguments.size(); ++i) {
        if (!convertTo(arguments[i], method.parameterMetaType(i)))
            return {{}, Failure::TypeMismatch};
        // A QVariant parameter gets a pointer to the QVariant itself; any other parameter gets a
        // pointer to the converted value it holds.
        const void* data = method.parameterMetaType(i) == QMetaType::fromType<QVariant>()
                               ? static_cast<const void*>(&arguments[i])
                               : arguments[i].constData();
        generic[std::size_t(i)] = QGenericArgument(typeNames.at(i).constData(), data);
    }
    const QMetaType returnType = method.returnMetaType();
    QVariant result;
    QVariant storage;
    QGenericReturnArgument returned;
    // A void method leaves returned empty, and the answer is an invalid QVariant.
    if (returnType == QMetaType::fromType<QVariant>()) {
        returned = QGenericReturnArgument(method.typeName(), &result);
    } else if (returnType.id() != QMetaType::Void) {
        // Default-constructed storage of the return type, which invoke writes into.
        storage = QVariant(returnType);
        returned = QGenericReturnArgument(method.typeName(), storage.data());
    }
    const bool called =
        method.invoke(object, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                      generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]);
    // Any refusal by invoke is reported as a type mismatch.
    if (!called)
        return {{}, Failure::TypeMismatch};
    return {returnType == QMetaType::fromType<QVariant>() ? result : storage, Failure::None};
}

Outcome callByName(QObject* object, const QString& member, const QVariantList& arguments) {
    // Among overloads of the name, the first in meta-object order with the right parameter count
    // is called.
    const QList<QMetaMethod> methods = findMethods(object->metaObject(), member);
    if (methods.isEmpty())
        return {{}, Failure::UnknownName};
    // More than ten arguments cannot be passed to invoke.
    if (arguments.size() > 10)
        return {{}, Failure::BadParamCount};
    for (const QMetaMethod& method : methods)
        if (method.parameterCount() == arguments.size())
            return call(object, method, arguments);
    return {{}, Failure::BadParamCount};
}

Outcome readProperty(QObject* object, int index, const QVariantList& arguments) {
    // A property read takes no arguments.
    if (!arguments.isEmpty())
        return {{}, Failure::BadParamCount};
    const QMetaProperty property = object->metaObject()->property(index);
    // A property that cannot be read counts as unknown.
    if (!property.isReadable())
        return {{}, Failure::UnknownName};
    return {property.read(object), Failure::None};
}

} // namespace

QObject* MemberDispatch::objectIn(const QVariant& value, bool* isObject) {
    const bool holdsObject = value.metaType().flags() & QMetaType::PointerToQObject;
    if (isObject)
        *isObject = holdsObject;
    // constData points at the stored pointer, which is read out here.
    return holdsObject ? *static_cast<QObject* const*>(value.constData()) : nullptr;
}

Outcome MemberDispatch::invoke(QObject* object, const QString& member, const QVariantList& arguments) {
    Outcome outcome = callByName(object, member, arguments);
    // The property is tried only when no method has the name and no arguments were given; a method
    // with the wrong count keeps BadParamCount.
    if (outcome.failure == Failure::UnknownName && arguments.isEmpty()) {
        const int index = findProperty(object->metaObject(), member);
        if (index >= 0)
            return readProperty(object, index, arguments);
    }
    return outcome;
}

Outcome MemberDispatch::get(QObject* object, const QString& member, const QVariantList& arguments) {
    const int index = findProperty(object->metaObject(), member);
    // When a property has the name, arguments give BadParamCount without trying a method of that
    // name.
    if (index >= 0)
        return readProperty(object, index, arguments);
    return callByName(object, member, arguments);
}

Outcome MemberDispatch::put(QObject* object, const QString& member, const QVariant& value) {
    const int index = findProperty(object->metaObject(), member);
    if (index < 0)
        return {{}, Failure::UnknownName};
    const QMetaProperty property = object->metaObject()->property(index);
    if (!property.isWritable())
        return {{}, Failure::UnknownName};
    // Converted on a copy, because value is const.
    QVariant converted = value;
    if (!convertTo(converted, property.metaType()))
        return {{}, Failure::TypeMismatch};
    // A write that the property refuses counts as a type mismatch.
    if (!property.write(object, converted))
        return {{}, Failure::TypeMismatch};
    // Reading back shows any change the setter made; for a write-only property, the converted
    // value is returned.
    return {property.isReadable() ? property.read(object) : converted, Failure::None};
}

} // namespace tessarin::ipc
