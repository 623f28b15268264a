#pragma once
// A calendar date as xBase keeps it: a day, or the empty date. Stored in
// tables as DTOS text "yyyymmdd" (the empty date is eight blanks) and shown
// to the user in the German form "dd.mm.yyyy".
#include "core/tessarin_core_export.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

class TESSARIN_CORE_EXPORT XDate {
public:
    XDate() = default; // the empty date
    static std::optional<XDate> fromYmd(int year, int month, int day);
    // "yyyymmdd"; blanks or an empty text give the empty date; anything else
    // that is not a valid date gives nullopt.
    static std::optional<XDate> fromDtos(std::string_view text);
    // "dd.mm.yyyy" (also "d.m.yyyy"); blank or "  .  .    " give the empty date.
    static std::optional<XDate> fromGerman(std::string_view text);
    static XDate fromJulianDay(std::int64_t jdn);

    bool isEmpty() const { return julianDay_ == 0; }
    int year() const;
    int month() const;
    int day() const;
    // Julian day number (2451545 is 1 January 2000); 0 for the empty date.
    std::int64_t julianDay() const { return julianDay_; }

    std::string toDtos() const;   // "yyyymmdd", or eight blanks
    std::string toGerman() const; // "dd.mm.yyyy", or "  .  .    "

    XDate addDays(std::int64_t days) const;

    friend bool operator==(const XDate&, const XDate&) = default;
    friend auto operator<=>(const XDate&, const XDate&) = default;

private:
    explicit XDate(std::int64_t jdn) : julianDay_(jdn) {}
    void civil(int& year, int& month, int& day) const;
    std::int64_t julianDay_ = 0;
};

} // namespace tessarin
