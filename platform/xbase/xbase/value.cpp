/*
 * Each getter reads the variant with get_if and, on a mismatch, answers the empty value of its
 * kind instead of throwing.
 */
#include "xbase/value.h"

namespace tessarin::xbase {

const std::string& Value::text() const {
    // Static, so the reference handed back for a non-text value stays valid after the call.
    static const std::string empty;
    const auto* p = std::get_if<std::string>(&data_);
    return p ? *p : empty;
}

double Value::number() const {
    const auto* p = std::get_if<double>(&data_);
    return p ? *p : 0.0;
}

XDate Value::date() const {
    const auto* p = std::get_if<XDate>(&data_);
    return p ? *p : XDate();
}

bool Value::logical() const {
    const auto* p = std::get_if<bool>(&data_);
    return p ? *p : false;
}

} // namespace tessarin::xbase
