/*
 * Converts dates between year-month-day, DTOS text, German text and a Julian day number, the one
 * value an XDate holds. The text parsers check only the shape, then hand the numbers to fromYmd,
 * which checks the calendar and converts with toJdn; the accessors and formatters go back through
 * civil. A Julian day of 0 is the empty date, so each reader tests isEmpty first and gives zeros,
 * blanks or the unchanged date.
 */
#include "core/xdate.h"

#include <cstdio>

namespace tessarin {
namespace {

// Gregorian rule: 2000 is a leap year, 1900 is not, since a century year must also divide by 400.
bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    // The index m - 1 needs m in 1..12; fromYmd tests the month before this call, relying on the
    // short-circuit order of its check.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Gregorian calendar <-> Julian day number (Fliegel and Van Flandern).
std::int64_t toJdn(int y, int m, int d) {
    // a is 1 for January and February, else 0, so the year counts from March and the leap day
    // falls at its end; for 1 January 2000, a is 1, yy is 6799 and mm is 10, giving 2451545.
    const std::int64_t a = (14 - m) / 12;
    const std::int64_t yy = y + 4800 - a;
    const std::int64_t mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

bool parseDigits(std::string_view text, int& value) {
    // An empty field fails, so "2024..01" or ".1.2024" is rejected rather than read as 0.
    if (text.empty())
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::optional<XDate> XDate::fromYmd(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    return XDate(toJdn(year, month, day));
}

std::optional<XDate> XDate::fromDtos(std::string_view text) {
    if (isBlank(text))
        return XDate();
    int y = 0, m = 0, d = 0;
    // "20240229" gives 2024, 2, 29, which fromYmd accepts; "20230229" gives nullopt.
    if (text.size() != 8 || !parseDigits(text.substr(0, 4), y) || !parseDigits(text.substr(4, 2), m) ||
        !parseDigits(text.substr(6, 2), d))
        return std::nullopt;
    return fromYmd(y, m, d);
}

std::optional<XDate> XDate::fromGerman(std::string_view text) {
    if (isBlank(text) || text == "  .  .    ")
        return XDate();
    const auto firstDot = text.find('.');
    // A missing first dot carries npos through, so the one test below rejects both cases.
    const auto secondDot = firstDot == std::string_view::npos ? firstDot : text.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos)
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!parseDigits(text.substr(0, firstDot), d) ||
        !parseDigits(text.substr(firstDot + 1, secondDot - firstDot - 1), m) ||
        !parseDigits(text.substr(secondDot + 1), y) || text.size() - secondDot - 1 != 4)
        return std::nullopt;
    return fromYmd(y, m, d);
}

XDate XDate::fromJulianDay(std::int64_t jdn) {
    // Zero or negative day numbers become the empty date.
    return XDate(jdn > 0 ? jdn : 0);
}

void XDate::civil(int& year, int& month, int& day) const {
    // The inverse of toJdn: 2451545 gives b 67, d 99, e 306 and m 10, so day 1, month 1, year
    // 2000.
    const std::int64_t a = julianDay_ + 32044;
    const std::int64_t b = (4 * a + 3) / 146097;
    const std::int64_t c = a - 146097 * b / 4;
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    month = static_cast<int>(m + 3 - 12 * (m / 10));
    year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

int XDate::year() const {
    int y = 0, m = 0, d = 0;
    if (!isEmpty())
        civil(y, m, d);
    return y;
}

int XDate::month() const {
    int y = 0, m = 0, d = 0;
    if (!isEmpty())
        civil(y, m, d);
    return m;
}

int XDate::day() const {
    int y = 0, m = 0, d = 0;
    if (!isEmpty())
        civil(y, m, d);
    return d;
}

std::string XDate::toDtos() const {
    if (isEmpty())
        return std::string(8, ' ');
    int y = 0, m = 0, d = 0;
    civil(y, m, d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", y, m, d);
    return buffer;
}

std::string XDate::toGerman() const {
    if (isEmpty())
        return "  .  .    ";
    int y = 0, m = 0, d = 0;
    civil(y, m, d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", d, m, y);
    return buffer;
}

XDate XDate::addDays(std::int64_t days) const {
    return isEmpty() ? *this : XDate(julianDay_ + days);
}

} // namespace tessarin
