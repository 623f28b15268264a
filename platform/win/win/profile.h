#pragma once
// The Windows profile functions on INI files. Every read sees the file as it
// is now (a file is parsed again only when it changed, see profile_cache.h),
// so other objects and programs see a write on their next read; a file larger
// than maxProfileFileBytes reads as missing and refuses every write. Files are Windows-1252 on disk; an
// existing file is found without regard to the case of its name. A write goes to a new file that is then
// renamed over the old one, so a crash never leaves half a file (see writeFileWhole: the new file keeps the
// old one's group, mode, ACL and attributes; a file that would lose them or a second name is refused, and
// the refusal handler of profile_cache.h is told why, as it is of a write the system refused). Writers of one
// file exclude each other by a lock in the folder of the file really written, so a writer through a link and
// one by the name lose nothing.
#include "win/tessarin_win_export.h"
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tessarin::win {

// Section and key names are looked up in their composed form, the one the
// writer stores.
// The value of `key` in `section` of `fileName`, blanks around it and one pair
// of enclosing quotes removed. Missing file, section or key give `defaultValue`
// without its trailing blanks. At most `bufferSize` - 1 characters come back.
TESSARIN_WIN_EXPORT QString getPrivateProfileString(const QString& section, const QString& key,
                                                    const QString& defaultValue, int bufferSize,
                                                    const QString& fileName);

// The key names of `section` in file order, as many whole names as fit into
// a buffer of `bufferSize` characters (each name ends with a NUL, the list
// with one more).
TESSARIN_WIN_EXPORT QStringList getPrivateProfileKeyNames(const QString& section, int bufferSize,
                                                          const QString& fileName);

// The value as an unsigned number: leading decimal digits after an optional
// "+"; `defaultValue` when the key is missing or empty, 0 when it holds no
// digits or a negative number, 4294967295 at most.
TESSARIN_WIN_EXPORT std::uint32_t getPrivateProfileInt(const QString& section, const QString& key,
                                                       std::uint32_t defaultValue, const QString& fileName);

// Whether the entry can be written without changing the file's structure:
// no text holds a line break or NUL, section and key hold no "]" or "=",
// and the key does not begin with "[" or ";" (it would read back as a
// section or a comment).
TESSARIN_WIN_EXPORT bool isWritableProfileEntry(const QString& section, const QString& key,
                                                const QString& value = QString());

// Settings files hold Windows-1252, as the tables do. "" when the file can
// hold every letter of the entry, once composed ("e" followed by a combining
// accent is the one letter "é"); else the German sentence that names the
// first letter it cannot hold: "Der Eintrag [Abschnitt] Name enthält das
// Zeichen „Ω“ (U+03A9), das die Einstellungsdatei nicht speichern kann."
TESSARIN_WIN_EXPORT QString unstorableProfileTextRefusal(const QString& section, const QString& key,
                                                         const QString& value);

// Writes key=value, creating the file, the section and the key as needed.
// Section, key and value are written composed, so that a name spelled with
// a combining accent is the key already in the file. False when the file
// cannot be written (missing folder, no rights), the entry is not writable
// (isWritableProfileEntry) or holds a letter the file cannot hold
// (unstorableProfileTextRefusal, never stored as "?"); the file is then
// untouched.
TESSARIN_WIN_EXPORT bool writePrivateProfileString(const QString& section, const QString& key,
                                                   const QString& value, const QString& fileName);
// Removes one key, or a whole section with its keys. A missing file, section
// or key leaves everything as it is (and answers true); names that are not
// writable answer false.
TESSARIN_WIN_EXPORT bool deletePrivateProfileKey(const QString& section, const QString& key,
                                                 const QString& fileName);
TESSARIN_WIN_EXPORT bool deletePrivateProfileSection(const QString& section, const QString& fileName);

// The per-user WIN.INI: "tessarin/WIN.INI" in the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config). Writes create the folder.
TESSARIN_WIN_EXPORT QString winIniPath();

} // namespace tessarin::win
