/*
 * Turns an automation answer into the text tessarin-auto prints. valueText splits a top-level list
 * into one line per element and hands each element, or a lone value, to scalarText. scalarText
 * prints deeper lists in braces by calling itself for each element.
 */
#include "value_text.h"

#include "ipc/automation_object.h"

#include <QDate>
#include <QDateTime>

namespace tessarin::tools {

namespace {

QString scalarText(const QVariant& value) {
    // Checked before the switch because AutomationObject is a custom type whose id matches none of
    // the cases below.
    if (value.metaType() == QMetaType::fromType<ipc::AutomationObject>())
        return QStringLiteral("<Objekt %1>").arg(value.value<ipc::AutomationObject>().path());
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Double:
        // Up to 15 significant digits in the shortest form, so 1250.5 prints as "1250.5" and 3.0
        // as "3".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    // A nested list [true, empty] becomes "{TRUE, }": the empty value contributes an empty string
    // between the separators.
    case QMetaType::QVariantList: {
        QStringList elements;
        for (const QVariant& element : value.toList())
            elements << scalarText(element);
        return QLatin1Char('{') + elements.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default:
        // Integers and strings come out through toString, so 42 prints as "42".
        return value.toString();
    }
}

} // namespace

QString valueText(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return scalarText(value);
    QStringList lines;
    for (const QVariant& element : value.toList())
        lines << scalarText(element);
    return lines.join(QLatin1Char('\n'));
}

} // namespace tessarin::tools
