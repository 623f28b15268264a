/*
 * Converts between the raw bytes of xBase record fields and Value objects. decodeField picks a
 * decoding by the field's type letter, with decodeNumber and decodeMemoBlock parsing numeric and
 * memo-pointer text. encodeField writes C, N, F, D and L values back, filling exactly field.length
 * bytes on success; formatNumber gives right-aligned fixed-point text, or stars when a number does
 * not fit. Binary integer, currency and date-time fields are read in host byte order and cannot be
 * written.
 */
#include "xbase/field_codec.h"

#include "core/cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tessarin::xbase {

// Trims spaces and NULs at both ends, then accepts only digits, one separator and a sign as the
// first character. Anything else gives 0, as do no digits, blank input, or more than 40 characters
// (the buffer's limit). A comma becomes a point, so " -1,5 " parses as -1.5, while "1-2" gives 0.
double decodeNumber(std::string_view raw) {
    std::size_t b = 0, e = raw.size();
    while (b < e && (raw[b] == ' ' || raw[b] == '\0'))
        ++b;
    while (e > b && (raw[e - 1] == ' ' || raw[e - 1] == '\0'))
        --e;
    if (b == e || e - b > 40)
        return 0;
    char buffer[48];
    std::size_t n = 0;
    bool digits = false, point = false;
    for (std::size_t i = b; i < e; ++i) {
        char c = raw[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' || c == ',') {
            if (point)
                return 0;
            point = true;
            c = '.';
        } else if ((c == '-' || c == '+') && n == 0) {
        } else {
            return 0;
        }
        buffer[n++] = c;
    }
    if (!digits)
        return 0;
    buffer[n] = '\0';
    return std::strtod(buffer, nullptr);
}

// Always returns width characters: the value right-aligned and rounded to decimals places, or all
// stars for infinite, NaN or too-wide values. A width of 0 or less gives an empty string.
std::string formatNumber(double value, int width, int decimals) {
    if (width <= 0)
        return {};
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        return std::string(width, '*');
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    // A little nudge so that 0.285 (really 0.28499...) rounds up as people expect.
    scaled = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9) * std::max(1.0, std::fabs(scaled) * 1e-6));
    if (std::fabs(scaled) >= 1e19)
        return std::string(width, '*');
    char digits[64];
    const int n = std::snprintf(digits, sizeof digits, "%.0f", std::fabs(scaled));
    // Sign, integer digits (at least one), point and decimals, built front to back.
    const int integerDigits = std::max(n - decimals, 1);
    const int padded = std::max(n, decimals + 1); // digits with leading zeros
    std::string text;
    text.reserve(static_cast<std::size_t>(padded + 2));
    if (scaled < 0)
        text += '-';
    for (int i = 0; i < padded; ++i) {
        if (i == integerDigits)
            text += '.';
        const int from = i - (padded - n);
        text += from < 0 ? '0' : digits[from];
    }
    // Stars instead of cut digits: -3.5 with 2 decimals is "-3.50", so width 4 gives "****".
    if (text.size() > static_cast<std::size_t>(width))
        return std::string(width, '*');
    return std::string(width - text.size(), ' ') + text;
}

// Four bytes are a little-endian binary number. Other lengths are decimal text: leading blanks are
// skipped and the first blank after a digit ends it, so "   12  " gives 12. A non-digit, a value
// above 32 bits or an all-blank field gives 0.
std::uint32_t decodeMemoBlock(std::string_view raw) {
    if (raw.size() == 4) { // Visual FoxPro: binary
        return static_cast<std::uint32_t>(
            static_cast<unsigned char>(raw[0]) | (static_cast<unsigned char>(raw[1]) << 8) |
            (static_cast<unsigned char>(raw[2]) << 16) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(raw[3])) << 24));
    }
    std::uint64_t block = 0;
    bool any = false;
    for (char c : raw) {
        if (c == ' ' || c == '\0') {
            if (any)
                break;
            continue;
        }
        if (c < '0' || c > '9')
            return 0;
        block = block * 10 + static_cast<unsigned>(c - '0');
        if (block > 0xFFFFFFFFu)
            return 0;
        any = true;
    }
    return static_cast<std::uint32_t>(block);
}

Value decodeField(const FieldInfo& field, std::string_view raw) {
    switch (field.type) {
    case 'C':
        if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return Value(std::string(raw)); // plain ASCII is the same in UTF-8
        return Value(fromCp1252(raw));
    case 'N':
    case 'F':
        return Value(decodeNumber(raw), field.length, field.decimals);
    case 'D': {
        auto date = XDate::fromDtos(raw);
        return Value(date ? *date : XDate());
    }
    case 'L': {
        // Only T, t, Y or y is true; an empty field, a blank or any other first byte is false.
        char c = raw.empty() ? ' ' : raw[0];
        return Value(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    case 'I': {
        if (raw.size() != 4)
            return Value(0.0, 11, 0);
        std::int32_t v;
        std::memcpy(&v, raw.data(), 4);
        return Value(static_cast<double>(v), 11, 0);
    }
    case 'Y': { // currency: a 64-bit integer of ten-thousandths
        if (raw.size() != 8)
            return Value(0.0, 20, 4);
        std::int64_t v;
        std::memcpy(&v, raw.data(), 8);
        return Value(static_cast<double>(v) / 10000.0, 20, 4);
    }
    case 'T': { // date and time: Julian day and milliseconds since midnight
        if (raw.size() != 8)
            return Value(std::string());
        std::int32_t day, ms;
        std::memcpy(&day, raw.data(), 4);
        std::memcpy(&ms, raw.data() + 4, 4);
        // A day of 0 or less, or a time outside one day, gives an empty text value.
        if (day <= 0 || ms < 0 || ms >= 86400000)
            return Value(std::string());
        char time[16];
        const int seconds = ms / 1000;
        // Example: 45296000 ms is 45296 seconds, written as "123456" after the date's DTOS text.
        std::snprintf(time, sizeof time, "%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        return Value(XDate::fromJulianDay(day).toDtos() + time);
    }
    default:
        return Value(fromCp1252(raw));
    }
}

// A nil value blanks the field whatever its type. A value of the wrong kind, or a type other than
// C, N, F, D and L, fails and leaves out untouched.
Status encodeField(const FieldInfo& field, const Value& value, char* out) {
    const auto length = static_cast<std::size_t>(field.length);
    if (value.isNil()) {
        std::memset(out, ' ', length);
        return Status::success();
    }
    auto wrongType = [&] {
        return Status::failure("Falscher Datentyp für das Feld " + field.name);
    };
    switch (field.type) {
    case 'C': {
        if (!value.isText())
            return wrongType();
        std::string bytes = toCp1252(value.text());
        // Longer text is cut at field.length bytes of its CP1252 form; shorter text is padded with
        // spaces.
        if (bytes.size() > length)
            bytes.resize(length);
        std::memcpy(out, bytes.data(), bytes.size());
        std::memset(out + bytes.size(), ' ', length - bytes.size());
        return Status::success();
    }
    case 'N':
    case 'F': {
        if (!value.isNumber())
            return wrongType();
        std::string text = formatNumber(value.number(), field.length, field.decimals);
        std::memcpy(out, text.data(), length);
        return Status::success();
    }
    case 'D': {
        if (!value.isDate())
            return wrongType();
        std::string text = value.date().toDtos();
        std::memset(out, ' ', length);
        std::memcpy(out, text.data(), std::min(length, text.size()));
        return Status::success();
    }
    case 'L':
        if (!value.isLogical())
            return wrongType();
        std::memset(out, ' ', length);
        out[0] = value.logical() ? 'T' : 'F';
        return Status::success();
    default:
        return Status::failure("Das Feld " + field.name +
                               " hat einen Typ, der nicht geschrieben werden kann");
    }
}

} // namespace tessarin::xbase
