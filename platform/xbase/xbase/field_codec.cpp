#include "xbase/field_codec.h"

#include "core/cp1252.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace tessarin::xbase {

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactMantissa = std::uint64_t(1) << 53;

} // namespace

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
    bool digits = false, point = false, negative = false;
    // The digits as one integer and how many stand after the point, while
    // they fit a double exactly.
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool exact = true;
    for (std::size_t i = b; i < e; ++i) {
        char c = raw[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (mantissa < kExactMantissa / 10 + 1) {
                mantissa = mantissa * 10 + std::uint64_t(c - '0');
                decimals += point ? 1 : 0;
            } else {
                exact = false;
            }
        } else if (c == '.' || c == ',') {
            if (point)
                return 0;
            point = true;
            c = '.';
        } else if ((c == '-' || c == '+') && n == 0) {
            negative = c == '-';
        } else {
            return 0;
        }
        buffer[n++] = c;
    }
    if (!digits)
        return 0;
    // An integer and a power of ten that are both exact give, divided, the
    // correctly rounded value; anything longer is read by from_chars, which
    // always takes "." as the point whatever the locale.
    if (exact && mantissa <= kExactMantissa && decimals < int(std::size(kExactPowers))) {
        const double value = double(mantissa) / kExactPowers[decimals];
        return negative ? -value : value;
    }
    const char* first = buffer[0] == '+' ? buffer + 1 : buffer;
    double value = 0;
    std::from_chars(first, buffer + n, value);
    return value;
}

namespace {

constexpr std::uint64_t kTenToThe19 = 10000000000000000000ull;

// Rounds the shortest decimal text that reads back as `value` (not negative)
// half away from zero at `decimals`, as a whole number of 10^-decimals.
bool roundShortestDecimal(double value, int decimals, std::uint64_t& rounded) {
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (error != std::errc())
        return false;
    std::uint64_t whole = 0;
    int fractionDigits = -1; // -1 until the point is passed
    const char* p = text;
    for (; p != end && fractionDigits < decimals; ++p) {
        if (*p == '.') {
            fractionDigits = 0;
            continue;
        }
        if (whole > (UINT64_MAX - 9) / 10)
            return false;
        whole = whole * 10 + std::uint64_t(*p - '0');
        if (fractionDigits >= 0)
            ++fractionDigits;
    }
    for (int i = std::max(fractionDigits, 0); i < decimals; ++i) {
        if (whole > UINT64_MAX / 10)
            return false;
        whole *= 10;
    }
    rounded = whole + (p != end && *p >= '5' ? 1 : 0);
    return true;
}

// The value times 10^decimals rounded half away from zero, as people count
// decimals: 0.285 (really 0.28499...) becomes 29 at two decimals. Only when the
// binary product lies within a few units of its last place of a half is the
// value's shortest decimal text consulted, so large values keep their digits.
bool roundScaled(double value, int decimals, double magnitude, std::uint64_t& rounded) {
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;
    const double unit = std::nextafter(magnitude, HUGE_VAL) - magnitude;
    if (std::fabs(fraction - 0.5) > 4 * unit) {
        rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
        return true;
    }
    return roundShortestDecimal(value, decimals, rounded);
}

// Writes the number right-aligned into exactly `width` bytes, or asterisks
// when it does not fit.
void writeNumber(double value, int width, int decimals, char* out) {
    const auto stars = [&] {
        std::memset(out, '*', std::size_t(width));
    };
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        return stars();
    const double scale =
        decimals < int(std::size(kExactPowers)) ? kExactPowers[decimals] : std::pow(10.0, decimals);
    const double magnitude = std::fabs(value * scale);
    if (magnitude >= 1e19)
        return stars();
    std::uint64_t rounded = 0;
    if (!roundScaled(std::fabs(value), decimals, magnitude, rounded) || rounded >= kTenToThe19)
        return stars();
    // The digits of a whole number below 1e19, lowest first.
    char digits[24];
    int n = 0;
    for (auto whole = rounded; n == 0 || whole != 0; whole /= 10)
        digits[n++] = char('0' + whole % 10);
    // Sign, integer digits (at least one), point and decimals; no sign for a value that rounds to 0.
    const bool negative = value < 0 && rounded != 0;
    const int padded = std::max(n, decimals + 1); // digits with leading zeros
    const int integerDigits = padded - decimals;
    const int length = (negative ? 1 : 0) + padded + (decimals > 0 ? 1 : 0);
    if (length > width)
        return stars();
    char* p = out + (width - length);
    std::memset(out, ' ', std::size_t(width - length));
    if (negative)
        *p++ = '-';
    for (int i = 0; i < padded; ++i) {
        if (i == integerDigits)
            *p++ = '.';
        const int from = padded - 1 - i; // counted from the lowest digit
        *p++ = from < n ? digits[from] : '0';
    }
}

// A number of 0..10^digits - 1 with leading zeros.
void writeDigits(char* out, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
}

} // namespace

std::string formatNumber(double value, int width, int decimals) {
    if (width <= 0)
        return {};
    std::string text(std::size_t(width), ' ');
    writeNumber(value, width, decimals, text.data());
    return text;
}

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
        if (day <= 0 || ms < 0 || ms >= 86400000)
            return Value(std::string());
        char time[16];
        const int seconds = ms / 1000;
        std::snprintf(time, sizeof time, "%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        return Value(XDate::fromJulianDay(day).toDtos() + time);
    }
    default:
        return Value(fromCp1252(raw));
    }
}

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string subjectOf(const FieldInfo& field) {
    return "Der Wert für das Feld " + field.name;
}

// Refuses the Windows-1252 bytes of a text that a character field cannot
// hold whole. Blanks at the end do not count: the field is filled up with
// them anyway. Nothing is cut to fit.
Status checkFits(const FieldInfo& field, std::string_view bytes) {
    const auto width = static_cast<std::size_t>(std::max(field.length, 0));
    if (field.type != 'C' || bytes.size() <= width)
        return Status::success();
    const std::size_t length = bytes.find_last_not_of(' ') + 1; // npos + 1 is 0
    if (length <= width)
        return Status::success();
    return Status::failure(overlongTextMessage(subjectOf(field), length, width));
}

// Copies text that checkFits accepted into the field and fills it up with blanks.
void writeText(std::string_view bytes, std::size_t length, char* out) {
    const std::size_t take = std::min(length, bytes.size());
    std::memcpy(out, bytes.data(), take);
    std::memset(out + take, ' ', length - take);
}

// The Windows-1252 bytes of text that is not plain ASCII, when the field can
// hold them.
Status storableBytes(const FieldInfo& field, std::string_view utf8, std::string& bytes) {
    const std::string character = firstCharacterNotInCp1252(utf8);
    if (!character.empty())
        return Status::failure(notInCp1252Message(subjectOf(field), character));
    bytes = toCp1252(utf8);
    return checkFits(field, bytes);
}

} // namespace

Status checkStorableText(const FieldInfo& field, std::string_view utf8) {
    // Plain ASCII is the same in Windows-1252.
    if (isAscii(utf8))
        return checkFits(field, utf8);
    std::string bytes;
    return storableBytes(field, utf8, bytes);
}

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
        const std::string& text = value.text();
        // Plain ASCII is the same in Windows-1252: copied as it stands.
        if (isAscii(text)) {
            if (Status fits = checkFits(field, text); !fits)
                return fits;
            writeText(text, length, out);
            return Status::success();
        }
        std::string bytes;
        if (Status storable = storableBytes(field, text, bytes); !storable)
            return storable;
        writeText(bytes, length, out);
        return Status::success();
    }
    case 'N':
    case 'F': {
        if (!value.isNumber())
            return wrongType();
        if (length > 0)
            writeNumber(value.number(), field.length, field.decimals, out);
        return Status::success();
    }
    case 'D': {
        if (!value.isDate())
            return wrongType();
        std::memset(out, ' ', length);
        const XDate date = value.date();
        const int year = date.year();
        if (!date.isEmpty() && year >= 1 && year <= 9999 && length >= 8) {
            writeDigits(out, year, 4);
            writeDigits(out + 4, date.month(), 2);
            writeDigits(out + 6, date.day(), 2);
            return Status::success();
        }
        const std::string text = date.toDtos();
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
