#pragma once
// The one place where the engine's values and Qt's variants meet: text,
// number, date, logical and nothing (an invalid QVariant) in both directions,
// and the normalisation of a value for a field of a given type.
#include "harrowin/field_descriptor.h"
#include "harrowin/harrowin_export.h"
#include "xbase/field_info.h"
#include "xbase/value.h"

#include <QDate>
#include <QVariant>

#include <optional>
#include <string>
#include <string_view>

namespace tessarin::harrowin {

// Text as QString, numbers as double, dates as QDate (the empty date is a
// null QDate), logicals as bool, nil as an invalid QVariant.
HARROWIN_EXPORT QVariant toVariant(const xbase::Value& value);

// The text of a character field as the file stores it (Windows-1252), the
// same as toVariant gives for the engine's value of it, in one step.
HARROWIN_EXPORT QString textFromCp1252(std::string_view bytes);

// The reverse. Whole and real numbers become numbers, QDate and QDateTime
// dates, bool logicals, invalid or null variants nil; anything else its
// text, in the composed form the tables store.
HARROWIN_EXPORT xbase::Value toValue(const QVariant& value);
// The same for a value that normalizeForField gave: its text is composed
// already and is not composed again.
HARROWIN_EXPORT xbase::Value toValueOfNormalized(const QVariant& normalized);

HARROWIN_EXPORT QDate toQDate(const XDate& date);
XDate toXDate(const QDate& date);

// The value a field of `field`'s type holds after `value` is stored in it:
// text composed and padded to the field's length, numbers rounded to its
// decimals, nil as the field's blank. nullopt when the value cannot be stored
// there (a text in a numeric field, a number wider than the field, ...). A
// text longer than its field is never cut: it comes back longer, for
// xbase::checkStorableText to refuse.
HARROWIN_EXPORT std::optional<QVariant> normalizeForField(const xbase::FieldInfo& field,
                                                          const QVariant& value);

HARROWIN_EXPORT FieldDescriptor toDescriptor(const xbase::FieldInfo& field);
HARROWIN_EXPORT xbase::FieldInfo toFieldInfo(const FieldDescriptor& field);
xbase::Structure toStructure(const FieldList& fields);
// The driver name as the engine takes it: upper-cased, "DBFNTX" when empty.
std::string driverName(const QString& driver);

} // namespace tessarin::harrowin
