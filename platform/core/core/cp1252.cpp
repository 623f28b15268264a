/*
 * Converts between UTF-8 and Windows-1252 by way of code points. Bytes below 0x80 and from 0xA0 to
 * 0xFF equal their code point, and the 32 bytes from 0x80 to 0x9F go through one table used in
 * both directions. A UTF-8 decoder written here checks each sequence; the conversion and
 * upper-casing functions take an invalid byte as one Windows-1252 byte. Upper-casing is defined
 * per byte and reaches UTF-8 text by mapping each code point to its byte and back.
 */
#include "core/cp1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace tessarin {
namespace {

// Code points of the bytes 0x80-0x9F; the unassigned ones keep their value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

// -1 when the code point has no Windows-1252 byte.
int byteOf(char32_t cp) {
    // A code point in the table is found by a linear search over its 32 entries and gives 0x80
    // plus its index; U+00E9 needs no search and gives 0xE9.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Encodes in 1 to 4 bytes by size, e.g. U+00E9 -> 0xC3 0xA9. Callers pass code points from
// decodeUtf8 or the table, so no range check is made here.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos]; answers its length, 0 when the
// bytes there are not valid UTF-8.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
    // Reads without bounds checks: callers guarantee pos < text.size(), and bytes after the lead
    // are read only after the length check below.
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[pos + i]);
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        // A continuation byte (10xxxxxx) or a byte of 0xF8 or above cannot start a sequence.
        return 0;
    }
    // A sequence cut short by the end of the text is invalid.
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (0xC0 0x80 decodes to 0, below the 2-byte minimum 0x80), values above
    // U+10FFFF and UTF-16 surrogates.
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

char32_t upperCodePoint(char32_t cp) {
    const int b = byteOf(cp);
    if (b < 0)
        return cp;
    // E.g. U+00E9 -> byte 0xE9 -> 0xC9 -> U+00C9.
    return codePointOf(upperCp1252(static_cast<unsigned char>(b)));
}

} // namespace

std::string toCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, pos, cp);
        if (length == 0) {
            // Invalid bytes are copied one at a time, so text that is already Windows-1252 passes
            // through unchanged.
            out += utf8[pos++];
            continue;
        }
        const int b = byteOf(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        pos += length;
    }
    return out;
}

std::string fromCp1252(std::string_view bytes) {
    std::string out;
    // The extra eighth is room for high bytes that grow into multi-byte UTF-8.
    out.reserve(bytes.size() + bytes.size() / 8);
    // Runs of plain ASCII, most of any text, are copied whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80)
            continue;
        // Flushes the ASCII run before this byte, then its UTF-8 form. Example: "ab" then 0xE9
        // then "c" appends "ab", then C3 A9, sets from to 3, and the tail adds "c".
        out.append(bytes.substr(from, i - from));
        appendUtf8(out, codePointOf(byte));
        from = i + 1;
    }
    // The run after the last high byte, or the whole input when there is none.
    out.append(bytes.substr(from));
    return out;
}

std::string firstCharacterNotInCp1252(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, pos, cp);
        if (length == 0) {
            // Invalid bytes are skipped, as toCp1252 stores them as bytes.
            ++pos;
            continue;
        }
        if (byteOf(cp) < 0)
            return std::string(utf8.substr(pos, length));
        pos += length;
    }
    return {};
}

std::string notInCp1252Message(std::string_view subject, std::string_view character) {
    return notInCp1252Message(subject, character, "das die Tabellen nicht speichern können");
}

std::string notInCp1252Message(std::string_view subject, std::string_view character,
                               std::string_view refusingClause) {
    char32_t cp = 0;
    // For an empty or invalid character the code point part is left out. %04X pads to four digits,
    // and 16 bytes hold " (U+", up to six hex digits, ")" and the terminator.
    const std::size_t length = character.empty() ? 0 : decodeUtf8(character, 0, cp);
    char codePoint[16] = "";
    if (length != 0)
        std::snprintf(codePoint, sizeof codePoint, " (U+%04X)", static_cast<unsigned>(cp));
    std::string message(subject);
    message += " enthält das Zeichen „";
    message += character;
    message += "“";
    message += codePoint;
    message += ", ";
    message += refusingClause;
    message += ".";
    return message;
}

std::string overlongTextMessage(std::string_view subject, std::size_t length, std::size_t limit) {
    std::string message(subject);
    message += " ist " + std::to_string(length) + " Zeichen lang; das Feld fasst höchstens " +
               std::to_string(limit) + " Zeichen.";
    return message;
}

unsigned char upperCp1252(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // This range is shifted down by 0x20 like ASCII; 0xF7 is skipped.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    // These four pairs lie outside the shifted ranges, so each is mapped on its own.
    switch (c) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    default:
        return c;
    }
}

std::string upperCp1252(std::string_view bytes) {
    std::string out(bytes);
    // Each byte is mapped in place; the length never changes.
    for (char& c : out)
        c = static_cast<char>(upperCp1252(static_cast<unsigned char>(c)));
    return out;
}

std::string upperUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, pos, cp);
        if (length == 0) {
            out += utf8[pos++];
            continue;
        }
        // The byte found for the code point is upper-cased and turned back into a code point,
        // whose UTF-8 length can differ from the input's.
        appendUtf8(out, upperCodePoint(cp));
        pos += length;
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Identical texts answer without building upper-case copies; invalid bytes must then match
    // exactly, as upperUtf8 copies them unchanged.
    if (a.size() == b.size() && a == b)
        return true;
    return upperUtf8(a) == upperUtf8(b);
}

} // namespace tessarin
