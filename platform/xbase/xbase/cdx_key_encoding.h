#pragma once
// How key values become the bytes a CDX tag stores and compares: character
// keys padded with blanks, numbers and dates (as Julian day numbers) as
// 8-byte doubles transformed to sort bytewise, logicals as 'T'/'F'.
#include "xbase/index_order.h"
#include "xbase/tessarin_xbase_export.h"

#include <string>

namespace tessarin::xbase {

KeyType cdxKeyTypeOf(const KeyValue& value);
std::string encodeCdxDouble(double value);
TESSARIN_XBASE_EXPORT double decodeCdxDouble(std::string_view bytes);
// The whole key; character keys are cut or padded to keyLength.
TESSARIN_XBASE_EXPORT std::string encodeCdxKey(const KeyValue& value, int keyLength);
// The pad byte the leaves drop as trailing bytes for keys of this type.
char cdxPadFor(KeyType type);
int cdxKeyLengthFor(KeyType type, int characterLength);

} // namespace tessarin::xbase
