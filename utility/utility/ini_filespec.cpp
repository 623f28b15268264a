/*
 * Implements IniFileSpec on top of the profile functions. Every read and write passes
 * profileFile() as the file, so a subclass that overrides it redirects all of them. Reads use a
 * fixed buffer of 1024 characters. GetString asks with a one-blank default, which the
 * trailing-blank removal turns into "" for a missing entry. The writers return the object so calls
 * can be chained.
 */
#include "utility/ini_filespec.h"

#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "win/current_folder.h"
#include "win/profile.h"
#include "win/upper_name.h"

#include <QFile>

namespace tessarin::utility {

namespace {

// One place in the buffer is left for the terminating NUL, so values come back cut to 1023
// characters.
constexpr int kBufferSize = 1024;

QString withoutTrailingBlanks(QString text) {
    // Only blanks are removed here, not tabs or other white space.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

IniFileSpec::IniFileSpec(const QString& fileName) : FileSpec(fileName) {
    // No drive and no folder part means a bare name. It is bound to the current folder now, so
    // later changes of the current folder do not move the object.
    if (Drive().isEmpty() && Path().isEmpty())
        SetFullPath(tessarin::win::currentFolder() + u'/' + fileName);
}

// The base class ignores forWriting and gives the stored full path as it is.
QString IniFileSpec::profileFile(bool) const {
    return FullPath();
}

QString IniFileSpec::GetString(const QString& section, const QString& key) const {
    return withoutTrailingBlanks(tessarin::win::getPrivateProfileString(section, key, QStringLiteral(" "),
                                                                        kBufferSize, profileFile(false)));
}

QString IniFileSpec::GetStringUpper(const QString& section, const QString& key) const {
    return win::upperName(GetString(section, key));
}

qint64 IniFileSpec::GetInt(const QString& section, const QString& key) const {
    // A missing entry or a value without leading digits gives the default of 0.
    return tessarin::win::getPrivateProfileInt(section, key, 0, profileFile(false));
}

IniSection IniFileSpec::GetSection(const QString& section) const {
    IniSection entries;
    // Keys come in file order, limited by the buffer. Each value then costs one more read of the
    // file, one per key.
    for (const QString& key :
         tessarin::win::getPrivateProfileKeyNames(section, kBufferSize, profileFile(false)))
        entries.append({key, GetString(section, key)});
    return entries;
}

IniFileSpec& IniFileSpec::WriteString(const QString& section, const QString& key, const QString& value) {
    tessarin::win::writePrivateProfileString(section, key, value, profileFile(true));
    return *this;
}

IniFileSpec& IniFileSpec::WriteInt(const QString& section, const QString& key, qint64 value) {
    // QString::number writes a negative number with its minus, e.g. -7 gives "-7".
    return WriteString(section, key, QString::number(value));
}

IniFileSpec& IniFileSpec::DeleteEntry(const QString& section, const QString& key) {
    tessarin::win::deletePrivateProfileKey(section, key, profileFile(true));
    return *this;
}

IniFileSpec& IniFileSpec::DeleteSection(const QString& section) {
    tessarin::win::deletePrivateProfileSection(section, profileFile(true));
    return *this;
}

IniFileSpec& IniFileSpec::Create() {
    // FileName is the name without its extension, compared without regard to case, so win.ini and
    // WIN.INI are both skipped.
    if (tessarin::equalsIgnoreCase(FileName().toStdString(), "WIN"))
        return *this;
    // resolvePath finds an existing file whatever the case of its name, so that file is the one
    // truncated.
    QFile file(QString::fromStdString(tessarin::resolvePath(FullPath().toStdString()).string()));
    // A file that cannot be opened is left as it is, and nothing reports the failure.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
    return *this;
}

} // namespace tessarin::utility
