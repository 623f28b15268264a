/*
 * Maps root handles and value types to and from their text names through two fixed tables, each
 * searched from the top. A value outside the tables gets an empty name or false, and isStoredRoot
 * and isKeptType are built on that empty answer, so adding or removing a table row changes which
 * roots and types the store keeps. Two typed values compare by their type and the one member that
 * belongs to it.
 */
#include "win/registry_types.h"

#include <array>

namespace tessarin::win {

namespace {

struct RootNames {
    RegistryRoot root;
    const char* name;
    const char* shortName;
};

// RootPerformanceData has no row, so rootName returns empty for it and isStoredRoot answers false.
constexpr std::array<RootNames, 6> kRootNames{{
    {RootClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {RootCurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {RootLocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {RootUsers, "HKEY_USERS", "HKU"},
    {RootCurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
    {RootDynData, "HKEY_DYN_DATA", "HKDD"},
}};

struct TypeNames {
    RegistryType type;
    const char* name;
};

// RegistryType::None has no row, so typeName(None) is empty and isKeptType(None) is false.
constexpr std::array<TypeNames, 5> kTypes{{
    {RegistryType::String, "REG_SZ"},
    {RegistryType::ExpandString, "REG_EXPAND_SZ"},
    {RegistryType::Binary, "REG_BINARY"},
    {RegistryType::DWord, "REG_DWORD"},
    {RegistryType::MultiString, "REG_MULTI_SZ"},
}};

} // namespace

bool isStoredRoot(RegistryRoot root) {
    return !rootName(root).isEmpty();
}

QString rootName(RegistryRoot root) {
    for (const auto& r : kRootNames)
        if (r.root == root)
            return QString::fromLatin1(r.name);
    return {};
}

// Both forms match without regard to case: "hkcu" and "HKEY_Current_User" each give
// RootCurrentUser; root is left as it was when nothing matches.
bool rootFromName(const QString& name, RegistryRoot& root) {
    for (const auto& r : kRootNames) {
        if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(r.shortName), Qt::CaseInsensitive) == 0) {
            root = r.root;
            return true;
        }
    }
    return false;
}

QString typeName(RegistryType type) {
    for (const auto& t : kTypes)
        if (t.type == type)
            return QString::fromLatin1(t.name);
    return {};
}

bool typeFromName(const QString& name, RegistryType& type) {
    for (const auto& t : kTypes) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            type = t.type;
            return true;
        }
    }
    return false;
}

bool isKeptType(RegistryType type) {
    return !typeName(type).isEmpty();
}

// Members that do not belong to the type are ignored: two String values with the same text but
// different number fields compare equal.
bool RegistryValue::operator==(const RegistryValue& other) const {
    if (type != other.type)
        return false;
    switch (type) {
    case RegistryType::String:
    case RegistryType::ExpandString:
        return text == other.text;
    case RegistryType::DWord:
        return number == other.number;
    case RegistryType::Binary:
        return bytes == other.bytes;
    case RegistryType::MultiString:
        return strings == other.strings;
    case RegistryType::None:
        return true;
    }
    // A type number with no enumerator, such as 5, falls past the switch and compares unequal even
    // to an identical value.
    return false;
}

} // namespace tessarin::win
