#pragma once
// One INI file, read and written through the profile functions: every call
// goes to the file at once, nothing is cached, and nothing reports a failure
// (reads give "" or 0, a refused write changes nothing).
#include "utility/stavelor_export.h"
#include "win/filespec.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

namespace tessarin::utility {

// The entries of a section as {key name, value} in file order.
using IniSection = QList<QPair<QString, QString>>;

class STAVELOR_EXPORT IniFileSpec : public tessarin::win::FileSpec {
public:
    IniFileSpec() = default;
    // A bare file name is taken in the current folder at construction (a
    // later change of the current folder does not move the object); a name
    // with a folder part stays as it is.
    explicit IniFileSpec(const QString& fileName);
    virtual ~IniFileSpec() = default;

    // The value, trailing blanks removed; "" when missing. Values longer than
    // 1023 characters are cut.
    virtual QString GetString(const QString& section, const QString& key) const;
    QString GetStringUpper(const QString& section, const QString& key) const;
    // The value as an unsigned number (0 to 4294967295); 0 when missing or
    // not a number.
    qint64 GetInt(const QString& section, const QString& key) const;
    // The keys of the section with their values (as GetString reads them),
    // as many as have their names fit into 1024 characters; empty when missing.
    IniSection GetSection(const QString& section) const;

    // Creates the file, the section and the key as needed.
    IniFileSpec& WriteString(const QString& section, const QString& key, const QString& value);
    // The number's digits, with "-" in front when negative.
    IniFileSpec& WriteInt(const QString& section, const QString& key, qint64 value);
    IniFileSpec& DeleteEntry(const QString& section, const QString& key);
    IniFileSpec& DeleteSection(const QString& section);
    // Creates the file empty, or empties it; does nothing for WIN.INI.
    IniFileSpec& Create();

protected:
    struct AtPath {};
    IniFileSpec(AtPath, const QString& fullPath) : FileSpec(fullPath) {}
    // The file the profile functions work on; the folder exists when
    // `forWriting` is asked where the object is responsible for it.
    virtual QString profileFile(bool forWriting) const;
};

} // namespace tessarin::utility

Q_DECLARE_METATYPE(tessarin::utility::IniFileSpec)
