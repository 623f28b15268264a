#pragma once
// Late binding onto a QObject: calls a public Q_INVOKABLE method, reads or
// writes a Q_PROPERTY by name (without regard to case), with the arguments
// and the answer as QVariants converted to and from the declared types.
// Members of QObject itself (objectName, deleteLater, ...) are not offered.
// As with IDispatch, a read may name a method without arguments, and a call
// without arguments may name a readable property.
#include <QObject>
#include <QVariant>

namespace tessarin::ipc {

class MemberDispatch {
public:
    enum class Failure { None, UnknownName, BadParamCount, TypeMismatch };

    struct Outcome {
        QVariant value;
        Failure failure = Failure::None;
    };

    static Outcome invoke(QObject* object, const QString& member, const QVariantList& arguments);
    static Outcome get(QObject* object, const QString& member, const QVariantList& arguments);
    // Answers the value the property holds after the write.
    static Outcome put(QObject* object, const QString& member, const QVariant& value);

    // Whether a value holds a pointer to a QObject, and that pointer.
    static QObject* objectIn(const QVariant& value, bool* isObject = nullptr);
};

} // namespace tessarin::ipc
