/*
 * Turns a value into a type name and a text and shows them in an information box. debugView gives
 * QVariant types, code blocks, C strings and other pointers their labels. The local show turns
 * each ';' into a line break and asks the message service for the box. Every debug overload
 * answers the button that closed the box.
 */
#include "utility/value_viewer.h"

#include "gui/class_factory.h"
#include "gui/message_service.h"
#include "win/date_format.h"

#include <QDate>
#include <QObject>

namespace tessarin::utility {

namespace {

QMessageBox::StandardButton show(const DebugView& view) {
    QString text = view.text;
    text.replace(QLatin1Char(';'), QLatin1Char('\n'));
    return tessarin::gui::MessageService::instance().information(
        QStringLiteral("Debug (") + view.typeName + QLatin1Char(')'), text);
}

} // namespace

DebugView debugView(const QVariant& value) {
    if (!value.isValid()) {
        return {QStringLiteral("VOID"), QStringLiteral("VOID")};
    }
    // Types are sorted by their type id first; Symbol and other QObject pointer types have no
    // fixed id in this switch and are checked after it.
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // The first element; an empty array shows nothing.
        const QVariantList list = value.toList();
        // Example: a list ["a", "b"] shows as ARRAY with the text "a".
        return {QStringLiteral("ARRAY"), list.isEmpty() ? QString() : list.first().toString()};
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // QString::number keeps six significant digits by default, so 3.14159265 shows as
        // "3.14159".
        return {QStringLiteral("FLOAT"), QString::number(value.toDouble())};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return {QStringLiteral("LONGINT"), value.toString()};
    case QMetaType::QString:
        return {QStringLiteral("STRING"), value.toString()};
    case QMetaType::QDate:
        return {QStringLiteral("DATUM"), tessarin::win::dateText(value.toDate())};
    case QMetaType::QObjectStar: {
        const QObject* object = value.value<QObject*>();
        return {QStringLiteral("OBJCECT"), object != nullptr
                                               ? tessarin::gui::ClassFactory::className(*object->metaObject())
                                               : QString()};
    }
    default:
        break;
    }
    // Symbol can be recognised this way because the header registers it with Q_DECLARE_METATYPE.
    if (value.metaType() == QMetaType::fromType<Symbol>()) {
        return {QStringLiteral("SYMBOL"), value.value<Symbol>().name};
    }
    // A pointer to a QObject subclass has its own type id and so arrives here rather than at the
    // QObjectStar case. Both paths show the class name the class factory gives, or nothing for a
    // null pointer.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject* object = value.value<QObject*>();
        return {QStringLiteral("OBJCECT"), object != nullptr
                                               ? tessarin::gui::ClassFactory::className(*object->metaObject())
                                               : QString()};
    }
    return {QStringLiteral("??"), QString()};
}

DebugView debugView(const CodeBlock& block) {
    // An empty code block is not called; a set one runs once and its result is turned into text.
    return {QStringLiteral("CODEBLOCK"), block ? block().toString() : QString()};
}

QMessageBox::StandardButton debug(const QVariant& value) {
    return show(debugView(value));
}

QMessageBox::StandardButton debug(const CodeBlock& block) {
    return show(debugView(block));
}

QMessageBox::StandardButton debug(const char* text) {
    return show({QStringLiteral("PSZ"), text != nullptr ? QString::fromUtf8(text) : QString()});
}

QMessageBox::StandardButton debug(const void*) {
    // Only the label is shown, never the pointer's value.
    return show({QStringLiteral("PTR"), QStringLiteral("PTR")});
}

} // namespace tessarin::utility
