/*
 * Converts automation values to and from the D-Bus forms described in the header. toWire walks a
 * QVariant recursively. It first asks the ObjectToPath callback, so object references become
 * object paths. It narrows whole numbers, and it tags dates, date-times and empty values as a (ss)
 * structure that registerWireTypes makes known to Qt D-Bus. fromWire reverses this on arrival: it
 * unwraps variants, turns paths into values through PathToObject, and reads tagged structures and
 * arrays that arrive still packed as a QDBusArgument.
 */
#include "automation_wire.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDate>
#include <QDateTime>
#include <limits>

namespace tessarin::ipc {

namespace {

// A value that D-Bus has no type for, with its kind as a tag.
struct TaggedValue {
    // One of dateTag, dateTimeTag or emptyTag.
    QString tag;
    // ISO text for a date or date-time, empty for the empty tag.
    QString text;
};

const QString dateTag = QStringLiteral("date");
const QString dateTimeTag = QStringLiteral("datetime");
const QString emptyTag = QStringLiteral("empty");

QVariant tagged(const QString& tag, const QString& text) {
    return QVariant::fromValue(TaggedValue{tag, text});
}

// The empty tag and any unknown tag give an invalid QVariant. Text that does not parse gives an
// invalid QDate or QDateTime.
QVariant fromTagged(const TaggedValue& value) {
    if (value.tag == dateTag)
        return QDate::fromString(value.text, Qt::ISODate);
    if (value.tag == dateTimeTag)
        return QDateTime::fromString(value.text, Qt::ISODateWithMs);
    return {};
}

// A value that fits in int goes as D-Bus i, a larger one as x: 5 stays int 5, while 3000000000
// stays qlonglong.
QVariant wholeNumber(qlonglong n) {
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return int(n);
    return n;
}

} // namespace

} // namespace tessarin::ipc

// Declared at global scope, as Qt needs before QVariant::fromValue and qDBusRegisterMetaType can
// use the type.
Q_DECLARE_METATYPE(tessarin::ipc::TaggedValue)

namespace tessarin::ipc {
namespace {

// Streams the tag and text as a structure, giving the (ss) signature that fromWire looks for.
QDBusArgument& operator<<(QDBusArgument& argument, const TaggedValue& value) {
    argument.beginStructure();
    argument << value.tag << value.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TaggedValue& value) {
    argument.beginStructure();
    argument >> value.tag >> value.text;
    argument.endStructure();
    return argument;
}

} // namespace

void registerWireTypes() {
    // A static local is initialised once, even when both client and server call this.
    static const bool registered = [] {
        qDBusRegisterMetaType<TaggedValue>();
        return true;
    }();
    (void)registered;
}

std::optional<QVariant> toWire(const QVariant& value, const ObjectToPath& objectToPath) {
    // D-Bus has no null, so an invalid QVariant travels as the empty tag.
    if (!value.isValid())
        return tagged(emptyTag, {});
    // Checked before the type switch, so references become paths. An empty path rejects the value,
    // and inside a list it rejects the whole list.
    if (std::optional<QDBusObjectPath> path = objectToPath(value)) {
        if (path->path().isEmpty())
            return std::nullopt;
        return QVariant::fromValue(*path);
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Signed types are narrowed when they fit: a long of 7 goes as int 7.
        return wholeNumber(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // An unsigned value above the qlonglong maximum cannot be an x, so it goes as a double and
        // may lose precision.
        if (value.toULongLong() > qulonglong(std::numeric_limits<qlonglong>::max()))
            return value.toDouble();
        return wholeNumber(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
        return value.toString();
    case QMetaType::QDate:
        // An invalid date travels as empty rather than as unparsable text.
        return value.toDate().isValid() ? tagged(dateTag, value.toDate().toString(Qt::ISODate))
                                        : tagged(emptyTag, {});
    case QMetaType::QDateTime:
        return value.toDateTime().isValid()
                   ? tagged(dateTimeTag, value.toDateTime().toString(Qt::ISODateWithMs))
                   : tagged(emptyTag, {});
    case QMetaType::QStringList:
    // A QStringList goes as av of strings. One element that cannot travel fails the whole list.
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            std::optional<QVariant> converted = toWire(element, objectToPath);
            if (!converted)
                return std::nullopt;
            list << *converted;
        }
        return list;
    }
    default:
        break;
    }
    // A QDBusVariant is converted as its contents.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return toWire(value.value<QDBusVariant>().variant(), objectToPath);
    // Any other type answers nothing; both callers report that as TypeMismatch.
    return std::nullopt;
}

QVariant fromWire(const QVariant& arrived, const PathToObject& pathToObject) {
    const QMetaType type = arrived.metaType();
    // Nested variants are peeled recursively.
    if (type == QMetaType::fromType<QDBusVariant>())
        return fromWire(arrived.value<QDBusVariant>().variant(), pathToObject);
    if (type == QMetaType::fromType<QDBusObjectPath>())
        return pathToObject(arrived.value<QDBusObjectPath>());
    if (type == QMetaType::fromType<TaggedValue>())
        return fromTagged(arrived.value<TaggedValue>());
    if (type == QMetaType::fromType<QVariantList>()) {
        QVariantList list;
        for (const QVariant& element : arrived.toList())
            list << fromWire(element, pathToObject);
        return list;
    }
    if (type == QMetaType::fromType<QStringList>()) {
        QVariantList list;
        for (const QString& element : arrived.toStringList())
            list << element;
        return list;
    }
    // Compound values that Qt did not turn into known types arrive packed; the signature picks how
    // to read them.
    if (type == QMetaType::fromType<QDBusArgument>()) {
        const auto argument = arrived.value<QDBusArgument>();
        const QString signature = argument.currentSignature();
        if (signature == QLatin1String("(ss)")) {
            TaggedValue value;
            argument >> value;
            return fromTagged(value);
        }
        if (signature == QLatin1String("av")) {
            QVariantList list;
            argument.beginArray();
            while (!argument.atEnd()) {
                QDBusVariant element;
                argument >> element;
                list << fromWire(element.variant(), pathToObject);
            }
            argument.endArray();
            return list;
        }
        // Any other packed signature becomes empty.
        return {};
    }
    // Integer types other than int are narrowed as on sending, so an x of 5 arrives as int 5. int,
    // double, bool and string values fall through unchanged.
    if (type == QMetaType::fromType<qlonglong>() || type == QMetaType::fromType<qulonglong>() ||
        type == QMetaType::fromType<uint>() || type == QMetaType::fromType<short>() ||
        type == QMetaType::fromType<ushort>() || type == QMetaType::fromType<uchar>())
        return wholeNumber(arrived.toLongLong());
    return arrived;
}

} // namespace tessarin::ipc
