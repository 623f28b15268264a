#pragma once
// The rules for what a DDE client may put into an attribute table: the
// field definitions of a new table and the texts it writes into fields.
#include "harrowin/field_descriptor.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace tessarin::dde {

// {name, type, length, decimals} as a field of a dBASE table: a name of 1 to
// 10 letters, digits and "_" starting with a letter, a type of C N D L M and
// a length and decimals that type can hold (D, L and M have fixed lengths).
// Nothing when the definition is unusable.
std::optional<harrowin::FieldDescriptor> attributeField(const QStringList& parts);

// A client's text as the value for `field`: numbers with "." or ",", dates
// as "dd.mm.yyyy" or "yyyymmdd", logicals as T/F, Y/N, J/N or 1/0, empty as
// blank. Nothing when the text does not fit the field's type.
std::optional<QVariant> attributeValue(const harrowin::FieldDescriptor& field, const QString& text);

} // namespace tessarin::dde
