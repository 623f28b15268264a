/*
 * Describes the fields of a new balance table and reads the numbers that writers send as text; the
 * decimals of a new table are taken from such a text and kept only when they are a whole number
 * from 0 to 9.
 */
#include "balance_tables/balance_table_structure.h"

#include <charconv>
#include <cmath>
#include <string>

using tessarin::harrowin::FieldList;

namespace tessarin::balance_tables {

FieldList balanceTableFields(int decimals) {
    // The width of Flaeche grows with the decimals, so 2 decimals give N(12,2).
    return {{QStringLiteral("CODE_NR"), QStringLiteral("C"), 20, 0},
            {QStringLiteral("BEZEICHN"), QStringLiteral("C"), 220, 0},
            {QStringLiteral("Flaeche"), QStringLiteral("N"), decimals + 10, decimals},
            {QStringLiteral("WERT1"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("WERT2"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("WERT3"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("OBJ_ID"), QStringLiteral("C"), 10, 0}};
}

double numberFromText(const QString& text) {
    // Each WRITE reads its size here: the characters a number may have are
    // gathered as they are and read without the locale-aware text path.
    std::string number;
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    if (at < text.size() && (text.at(at) == QLatin1Char('-') || text.at(at) == QLatin1Char('+'))) {
        // A plus sign is dropped, because std::from_chars does not accept a leading '+'.
        if (text.at(at) == QLatin1Char('-'))
            number += '-';
        ++at;
    }
    bool point = false;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        // Only the first point is kept; a second one ends the number, so "1.2.3" reads as 1.2.
        if (c == u'.' && !point)
            point = true;
        else if (c < u'0' || c > u'9')
            break;
        number += char(c);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Text with no digits, such as "-" or ".", makes from_chars fail, and the result is then 0.
    return error == std::errc() && end == number.data() + number.size() ? value : 0.0;
}

std::optional<int> balanceDecimals(const QString& text) {
    const double value = numberFromText(text);
    // For example, "3" gives 3; "12" and "2.5" are refused; "abc" reads as 0 and so gives 0
    // decimals.
    if (value < 0 || value > 9 || value != std::floor(value))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace tessarin::balance_tables
