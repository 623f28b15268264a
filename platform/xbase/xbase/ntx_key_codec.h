#pragma once
// How an NTX file stores a key: character keys padded with blanks or cut to
// the key size, dates as DTOS text, logicals as T or F, and numbers as the
// STR() text with leading blanks as '0' and, for negatives, the '-' as '0'
// and every digit d as chr(0x2C - d), so that the bytes sort like the numbers.
#include "xbase/index_order.h"
#include "xbase/tessarin_xbase_export.h"

#include <string>

namespace tessarin::xbase {

// The key as stored, keySize bytes.
TESSARIN_XBASE_EXPORT std::string encodeNtxKey(const KeyValue& key, int keySize, int decimals);
// What a seek compares with: a character key as given (cut to the key
// size, not padded, so that it matches as a prefix), other keys whole.
TESSARIN_XBASE_EXPORT std::string encodeNtxSeekKey(const KeyValue& key, int keySize, int decimals);
// STR(value, width, decimals): right-aligned, '*' in every place when the
// number does not fit.
TESSARIN_XBASE_EXPORT std::string ntxNumberText(double value, int width, int decimals);

} // namespace tessarin::xbase
