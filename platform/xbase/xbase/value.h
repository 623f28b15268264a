#pragma once
// A field or expression value as the table layer hands it out: nothing (nil),
// text (UTF-8 in memory), a number, a date or a logical. Numbers remember the
// width and decimals of the field they came from, because xBase formats them
// (STR, key lengths) by those.
#include "core/xdate.h"
#include "xbase/tessarin_xbase_export.h"

#include <string>
#include <string_view>
#include <variant>

namespace tessarin::xbase {

enum class ValueType { Nil, Text, Number, Date, Logical };

class TESSARIN_XBASE_EXPORT Value {
public:
    Value() = default;
    Value(std::string text) : data_(std::move(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(double number, int width = -1, int decimals = -1)
        : data_(number), width_(width), decimals_(decimals) {}
    Value(int number) : data_(static_cast<double>(number)) {}
    Value(XDate date) : data_(date) {}
    Value(bool logical) : data_(logical) {}

    ValueType type() const { return static_cast<ValueType>(data_.index()); }
    bool isNil() const { return type() == ValueType::Nil; }
    bool isText() const { return type() == ValueType::Text; }
    bool isNumber() const { return type() == ValueType::Number; }
    bool isDate() const { return type() == ValueType::Date; }
    bool isLogical() const { return type() == ValueType::Logical; }

    // Each answers the empty value of its kind when the value is of another kind.
    const std::string& text() const;
    double number() const;
    XDate date() const;
    bool logical() const;

    // Width and decimals of a number read from a field; -1 when not known.
    int width() const { return width_; }
    int decimals() const { return decimals_; }

    friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

private:
    std::variant<std::monostate, std::string, double, XDate, bool> data_;
    int width_ = -1;
    int decimals_ = -1;
};

} // namespace tessarin::xbase
