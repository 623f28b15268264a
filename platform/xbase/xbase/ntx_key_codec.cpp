/*
 * Turns key values into the fixed-width byte strings stored in NTX pages. Texts and dates are
 * padded or cut to the key size, and booleans become one letter. Numbers are formatted
 * right-aligned and then rewritten so that comparing the bytes orders them numerically.
 */
#include "xbase/ntx_key_codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tessarin::xbase {

std::string ntxNumberText(double value, int width, int decimals) {
    if (width <= 0)
        return {};
    // A value that is not finite, or one that needs more than width characters, becomes all
    // asterisks.
    if (!std::isfinite(value))
        return std::string(std::size_t(width), '*');
    // to_chars: a decimal point whatever the locale, rounded as printf does.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::max(decimals, 0));
    const auto n = end - buffer;
    if (error != std::errc() || n > width)
        return std::string(std::size_t(width), '*');
    std::string text = std::string(std::size_t(width - n), ' ') + std::string(buffer, std::size_t(n));
    // For example, -0.001 with width 6 and two decimals gives " -0.00". Nothing remains besides
    // blanks, minus, zeros and the point, so the minus is blanked.
    if (const auto minus = text.find('-');
        minus != std::string::npos && text.find_first_not_of(" -0.") == std::string::npos)
        text[minus] = ' '; // no negative zero
    return text;
}

namespace {

// Blanks and the minus become '0' so that every key has the same width. For a negative number,
// each digit is then mapped below '0' in reverse order. Negative keys thus sort before positive
// ones, and larger magnitudes sort first.
std::string numericKey(double value, int keySize, int decimals) {
    std::string text = ntxNumberText(value, keySize, decimals);
    const bool negative = text.find('-') != std::string::npos;
    for (char& c : text) {
        if (c == ' ' || c == '-')
            c = '0';
    }
    if (negative) {
        for (char& c : text) {
            if (c >= '0' && c <= '9')
                c = char(0x2C - (c - '0'));
        }
    }
    return text;
}

std::string fitted(std::string text, int keySize) {
    text.resize(std::size_t(keySize), ' ');
    return text;
}

} // namespace

std::string encodeNtxKey(const KeyValue& key, int keySize, int decimals) {
    if (const auto* text = std::get_if<std::string>(&key))
        return fitted(*text, keySize);
    if (const auto* number = std::get_if<double>(&key))
        return numericKey(*number, keySize, decimals);
    if (const auto* date = std::get_if<XDate>(&key))
        return fitted(date->toDtos(), keySize);
    return fitted(std::get<bool>(key) ? "T" : "F", keySize);
}

// A seek text is cut to the key size but not padded, so a shorter text keeps its own length.
std::string encodeNtxSeekKey(const KeyValue& key, int keySize, int decimals) {
    if (const auto* text = std::get_if<std::string>(&key))
        return text->substr(0, std::size_t(keySize));
    return encodeNtxKey(key, keySize, decimals);
}

} // namespace tessarin::xbase
