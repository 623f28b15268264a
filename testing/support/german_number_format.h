#pragma once
// Runs the process with the German number format (decimal comma) for as
// long as it lives, as the program runs on a German desktop, whatever
// locale the test was started in; the previous format comes back after.
#include <clocale>
#include <string>

namespace tessarin::testing {

class GermanNumberFormat {
public:
    GermanNumberFormat() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~GermanNumberFormat() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    GermanNumberFormat(const GermanNumberFormat&) = delete;
    GermanNumberFormat& operator=(const GermanNumberFormat&) = delete;

    // False when the locale is not installed (Debian: locales-all).
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

} // namespace tessarin::testing
