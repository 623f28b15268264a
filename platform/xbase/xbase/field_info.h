#pragma once
// One row of a table structure: {name, type, length, decimals}, the layout in
// which a table reports its fields and from which a table is created.
#include <string>
#include <vector>

namespace tessarin::xbase {

struct FieldInfo {
    std::string name; // upper case, at most 10 characters
    char type = 'C';  // 'C', 'N', 'D', 'L', 'M' (others are read as text)
    int length = 0;
    int decimals = 0;

    friend bool operator==(const FieldInfo&, const FieldInfo&) = default;
};

using Structure = std::vector<FieldInfo>;

} // namespace tessarin::xbase
