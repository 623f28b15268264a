#pragma once
// The plain values that pass between the registry store and its callers:
// the predefined root keys, the value types that are kept, one typed value,
// and one key with its values (what an export or an import carries).
#include "win/tessarin_win_export.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tessarin::win {

// The predefined root handles, with the numbers Windows gives them, so that a
// stored or passed handle keeps its meaning.
enum RegistryRoot : std::uint32_t {
    RootClassesRoot = 0x80000000u,
    RootCurrentUser = 0x80000001u,
    RootLocalMachine = 0x80000002u,
    RootUsers = 0x80000003u,
    RootPerformanceData = 0x80000004u,
    RootCurrentConfig = 0x80000005u,
    RootDynData = 0x80000006u,
};

// The roots the store keeps a tree for: every predefined root except the
// performance data, which was never a stored key.
bool isStoredRoot(RegistryRoot root);

// "HKEY_CURRENT_USER" and so on; empty for a handle that is not a stored root.
TESSARIN_WIN_EXPORT QString rootName(RegistryRoot root);

// A root from its full name or the usual short form (HKCU, HKLM, HKCR, HKU,
// HKCC), without regard to case; false when the text names no stored root.
TESSARIN_WIN_EXPORT bool rootFromName(const QString& name, RegistryRoot& root);

enum class RegistryType : std::uint32_t {
    None = 0,
    String = 1,       // REG_SZ
    ExpandString = 2, // REG_EXPAND_SZ
    Binary = 3,       // REG_BINARY
    DWord = 4,        // REG_DWORD
    MultiString = 7,  // REG_MULTI_SZ
};

// "REG_SZ" and so on; empty for a type the store does not keep.
TESSARIN_WIN_EXPORT QString typeName(RegistryType type);
TESSARIN_WIN_EXPORT bool typeFromName(const QString& name, RegistryType& type);
bool isKeptType(RegistryType type);

// One value with its type. Only the member that belongs to the type counts.
struct TESSARIN_WIN_EXPORT RegistryValue {
    RegistryType type = RegistryType::None;
    QString text;             // String, ExpandString
    std::uint32_t number = 0; // DWord
    QByteArray bytes;         // Binary
    QStringList strings;      // MultiString

    RegistryValue() = default;
    RegistryValue(RegistryType type, const QString& text, std::uint32_t number = 0,
                  const QByteArray& bytes = {}, const QStringList& strings = {})
        : type(type), text(text), number(number), bytes(bytes), strings(strings) {}

    static RegistryValue string(const QString& text) { return {RegistryType::String, text}; }
    static RegistryValue expandString(const QString& text) { return {RegistryType::ExpandString, text}; }
    static RegistryValue dword(std::uint32_t number) { return {RegistryType::DWord, {}, number}; }
    static RegistryValue binary(const QByteArray& bytes) { return {RegistryType::Binary, {}, 0, bytes}; }
    static RegistryValue multiString(const QStringList& strings) {
        return {RegistryType::MultiString, {}, 0, {}, strings};
    }

    bool operator==(const RegistryValue& other) const;
};

struct NamedRegistryValue {
    QString name; // empty: the key's default value
    RegistryValue value;
};

// One key of a tree, named by its full path below the root, with its values.
struct RegistryKeyData {
    RegistryRoot root = RootCurrentUser;
    QString path;
    QList<NamedRegistryValue> values;
};

} // namespace tessarin::win
