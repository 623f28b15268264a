#pragma once
// The bytes of one field in a record and the value they stand for, both ways,
// as xBase programs read and write them: C blank-padded Windows-1252, N
// right-aligned ASCII (asterisks when the number does not fit; anything that
// is not a number reads as 0), D as yyyymmdd or blanks, L as T/F.
#include "xbase/field_info.h"
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"
#include "xbase/value.h"

#include <string>
#include <string_view>

namespace tessarin::xbase {

// The value of a field that is not a memo (memo fields are read by the table).
TESSARIN_XBASE_EXPORT Value decodeField(const FieldInfo& field, std::string_view raw);
// The number in the bytes of an N field; 0 for blanks, asterisks or garbage.
TESSARIN_XBASE_EXPORT double decodeNumber(std::string_view raw);
// Refuses text that the field cannot store: a character of it has no
// Windows-1252 byte (the first such character is named; nothing is ever
// stored as "?"), or, in a character field, it is longer than the field once
// blanks at its end are left aside ("Der Wert für das Feld NAME ist 303
// Zeichen lang; das Feld fasst höchstens 256 Zeichen."; nothing is cut to
// fit). Text is counted as it comes: a caller that receives text in either
// Unicode form composes it first.
TESSARIN_XBASE_EXPORT Status checkStorableText(const FieldInfo& field, std::string_view utf8);
// Writes the value into `out` (exactly field.length bytes). Nil blanks the
// field; a value of the wrong kind, or text checkStorableText refuses,
// answers a failure and leaves `out` as it was.
TESSARIN_XBASE_EXPORT Status encodeField(const FieldInfo& field, const Value& value, char* out);
// A number as xBase formats it into a given width and decimals (STR and N
// fields): rounded half away from zero, right-aligned, asterisks when too wide.
TESSARIN_XBASE_EXPORT std::string formatNumber(double value, int width, int decimals);
// The memo block number held in a memo field; 0 for none or garbage.
TESSARIN_XBASE_EXPORT std::uint32_t decodeMemoBlock(std::string_view raw);

} // namespace tessarin::xbase
