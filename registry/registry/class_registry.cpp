/*
 * Each registry operation joins its subkey to the working subkey and makes a fresh RegistryStore
 * for that one call. It then records the call's status through keep, so LastError answers the
 * status of the latest operation. Reads filter by type: a string is cut at its first NUL and at
 * trailing blanks, and a DWord is cast to int.
 */
#include "registry/class_registry.h"

#include "win/registry_store.h"
#include "win/win_status.h"

namespace tessarin::registry {

using win::RegistryRoot;
using win::RegistryStore;
using win::RegistryType;
using win::RegistryValue;

_Class_Registry::_Class_Registry(QObject* parent) : QObject(parent) {}

QString _Class_Registry::Working_SubKey() const {
    return workingSubKey_;
}

// The subkey is stored in its normalised form, so Build_Full_SubKey can join it with a single
// backslash without checking separators.
QString _Class_Registry::Working_SubKey(const QString& subKey) {
    workingSubKey_ = normaliseSubKey(subKey);
    return workingSubKey_;
}

RegistryRoot _Class_Registry::hKey() const {
    return root_;
}

RegistryRoot _Class_Registry::hKey(RegistryRoot root) {
    switch (root) {
    case win::RootClassesRoot:
    case win::RootCurrentUser:
    case win::RootLocalMachine:
    case win::RootUsers:
    case win::RootCurrentConfig:
    case win::RootDynData:
        root_ = root;
        break;
    default:
        root_ = win::RootLocalMachine;
        break;
    }
    return root_;
}

int _Class_Registry::LastError() const {
    return lastError_;
}

int _Class_Registry::LastError(int status) {
    lastError_ = status;
    return lastError_;
}

QString _Class_Registry::normaliseSubKey(const QString& subKey) {
    const QChar backslash(QLatin1Char('\\'));
    QString text = subKey;
    // Blanks only: a tab or line break belongs to the name.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text = text.mid(begin, end - begin);
    // The size > 1 guards leave a last single backslash for the check below to empty.
    while (text.size() > 1 && text.endsWith(backslash))
        text.chop(1);
    while (text.size() > 1 && text.startsWith(backslash))
        text.remove(0, 1);
    if (text == backslash)
        text.clear();
    return text;
}

QString _Class_Registry::Build_Full_SubKey(const QString& subKey) const {
    const QString normal = normaliseSubKey(subKey);
    if (normal.isEmpty())
        return workingSubKey_;
    if (workingSubKey_.isEmpty())
        return normal;
    return workingSubKey_ + QLatin1Char('\\') + normal;
}

// Stores the status and hands it back, so each operation both records and answers it; callers
// treat 0 as success.
int _Class_Registry::keep(long status) {
    lastError_ = int(status);
    return lastError_;
}

QString _Class_Registry::GetString(const QString& subKey, const QString& valueName) {
    // The whole value is read: a long text is never cut off.
    RegistryValue value;
    // A found value of another type also gives an empty text, while LastError still holds 0.
    if (keep(RegistryStore().queryValue(root_, Build_Full_SubKey(subKey), valueName, value)) != 0 ||
        value.type != RegistryType::String)
        return {};
    QString text = value.text;
    // Everything from the first NUL on is dropped; leading blanks are kept.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

int _Class_Registry::GetInt(const QString& subKey, const QString& valueName) {
    RegistryValue value;
    if (keep(RegistryStore().queryValue(root_, Build_Full_SubKey(subKey), valueName, value)) != 0 ||
        value.type != RegistryType::DWord)
        return 0;
    return int(value.number);
}

int _Class_Registry::CreateKey(const QString& subKey) {
    return keep(RegistryStore().createKey(root_, Build_Full_SubKey(subKey)));
}

// Dispatches virtually, so an override of CreateKey changes this too.
int _Class_Registry::CreateSubKey(const QString& subKey) {
    return CreateKey(subKey);
}

int _Class_Registry::WriteString(const QString& subKey, const QString& valueName, const QString& value) {
    // Stored whole: cutting a long text would lose what the user entered.
    return keep(
        RegistryStore().setValue(root_, Build_Full_SubKey(subKey), valueName, RegistryValue::string(value)));
}

// The int is stored bit for bit as an unsigned DWord: -1 is written as 0xFFFFFFFF.
int _Class_Registry::WriteInt(const QString& subKey, const QString& valueName, int value) {
    return keep(RegistryStore().setValue(root_, Build_Full_SubKey(subKey), valueName,
                                         RegistryValue::dword(std::uint32_t(value))));
}

// A failure shows only in LastError; the list is returned either way.
QStringList _Class_Registry::Get_SubKey_ValueNames(const QString& subKey) {
    QStringList names;
    keep(RegistryStore().subKeyNames(root_, Build_Full_SubKey(subKey), names));
    return names;
}

int _Class_Registry::DeleteValue(const QString& subKey, const QString& valueName) {
    return keep(RegistryStore().deleteValue(root_, Build_Full_SubKey(subKey), valueName));
}

int _Class_Registry::DeleteValueName(const QString& subKey, const QString& valueName) {
    return DeleteValue(subKey, valueName);
}

int _Class_Registry::DeleteSubKey(const QString& subKey) {
    return keep(RegistryStore().deleteKey(root_, Build_Full_SubKey(subKey)));
}

// Flushes the whole current root, not just the working subkey.
int _Class_Registry::Flush() {
    return keep(RegistryStore().flush(root_));
}

} // namespace tessarin::registry
