#pragma once
// INI files as the profile functions read them: each file is read and parsed
// once per change (its identity, size and change times tell), however many
// settings are asked of it, and a file larger than maxProfileFileBytes is
// not read at all. A refused file is reported once per change to the
// handler the program installs, with a German text naming it.
#include "win/ini_document.h"
#include "win/tessarin_win_export.h"

#include <QString>
#include <functional>
#include <memory>

namespace tessarin::win {

// 4 MiB: a settings file of this system holds a few dozen sections (the
// installed "Kardune.INI" is about 1 KB), so a thousand times that is no
// settings file; parsing it still takes well under a second.
inline constexpr qint64 maxProfileFileBytes = qint64(4) << 20;

struct ProfileRead {
    enum State { Missing, Unreadable, TooLarge, Read } state = Missing;
    std::shared_ptr<const IniDocument> document; // set when Read
};

// `path` is an existing file's full path. Reads it now, without the cache
// (a writer, under its lock).
TESSARIN_WIN_EXPORT ProfileRead readProfileFile(const QString& path);
// The file's document, parsed again only when the file changed (a reader).
TESSARIN_WIN_EXPORT ProfileRead readCachedProfileFile(const QString& path);
// Drops what is kept of `path` (after this process wrote it).
void forgetCachedProfileFile(const QString& path);

// Tells the refusal handler why a write of `path` was refused, once per
// state of the file.
void reportRefusedProfileWrite(const QString& path, const QString& text);

// Receives the German text for each refused file (once per change of the
// file); may be called on any thread. Without a handler the text is logged.
TESSARIN_WIN_EXPORT void setProfileRefusalHandler(std::function<void(const QString& text)> handler);

} // namespace tessarin::win
