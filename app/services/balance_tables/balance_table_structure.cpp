#include "balance_tables/balance_table_structure.h"

#include <cmath>

namespace tessarin::balance_tables {

FieldList balanceTableFields(int decimals) {
    return {{QStringLiteral("CODE_NR"), QStringLiteral("C"), 20, 0},
            {QStringLiteral("BEZEICHN"), QStringLiteral("C"), 220, 0},
            {QStringLiteral("Flaeche"), QStringLiteral("N"), decimals + 10, decimals},
            {QStringLiteral("WERT1"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("WERT2"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("WERT3"), QStringLiteral("N"), 3, 0},
            {QStringLiteral("OBJ_ID"), QStringLiteral("C"), 10, 0}};
}

double numberFromText(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    qsizetype end = start;
    if (end < text.size() && (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+')))
        ++end;
    bool point = false;
    while (end < text.size() && (text.at(end).isDigit() || (!point && text.at(end) == QLatin1Char('.')))) {
        point = point || text.at(end) == QLatin1Char('.');
        ++end;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<int> balanceDecimals(const QString& text) {
    const double value = numberFromText(text);
    if (value < 0 || value > 9 || value != std::floor(value))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace tessarin::balance_tables
