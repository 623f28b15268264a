/*
 * Turns key values into the bytes a CDX tag compares bytewise, choosing the encoding from the
 * variant's index: 1 double, 2 date, 3 bool, anything else a string.
 */
#include "xbase/cdx_key_encoding.h"

#include <bit>
#include <cstring>

namespace tessarin::xbase {

KeyType cdxKeyTypeOf(const KeyValue& value) {
    switch (value.index()) {
    case 1:
        return KeyType::Numeric;
    case 2:
        return KeyType::Date;
    case 3:
        return KeyType::Logical;
    default:
        return KeyType::Character;
    }
}

std::string encodeCdxDouble(double value) {
    if (value == 0.0)
        value = 0.0; // -0 sorts as +0
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // Negatives get every bit flipped and positives only the sign bit set, so big-endian bytes
    // sort as the numbers do: 1.0 (0x3FF0…) becomes 0xBFF0…, while -1.0 (0xBFF0…) becomes 0x400F…,
    // below it.
    if (bits & 0x8000000000000000ull)
        bits = ~bits;
    else
        bits |= 0x8000000000000000ull;
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i)
        out[i] = char((bits >> (8 * (7 - i))) & 0xFF);
    return out;
}

double decodeCdxDouble(std::string_view bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8 && i < bytes.size(); ++i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    // Undoes encodeCdxDouble: a set top bit marks an encoded non-negative value.
    if (bits & 0x8000000000000000ull)
        bits &= ~0x8000000000000000ull;
    else
        bits = ~bits;
    return std::bit_cast<double>(bits);
}

std::string encodeCdxKey(const KeyValue& value, int keyLength) {
    switch (value.index()) {
    case 1:
        return encodeCdxDouble(std::get<double>(value));
    case 2:
        // Dates are stored as their Julian day number, encoded as a double, so they sort by day.
        return encodeCdxDouble(double(std::get<XDate>(value).julianDay()));
    case 3:
        return std::get<bool>(value) ? "T" : "F";
    default: {
        std::string text = std::get<std::string>(value);
        // Longer text is cut to keyLength, shorter text padded with blanks.
        text.resize(std::size_t(keyLength), ' ');
        return text;
    }
    }
}

char cdxPadFor(KeyType type) {
    return type == KeyType::Character ? ' ' : '\0';
}

int cdxKeyLengthFor(KeyType type, int characterLength) {
    switch (type) {
    case KeyType::Numeric:
    case KeyType::Date:
        return 8;
    case KeyType::Logical:
        return 1;
    default:
        return characterLength;
    }
}

} // namespace tessarin::xbase
