#pragma once
// The length of a name that becomes a file name: the file systems take at
// most 255 bytes for one name, and the program names its files in UTF-8,
// where a letter beyond ASCII takes two or three bytes. A name that would
// not fit is refused before anything is made, with its length and the
// limit, instead of failing in the middle of the work.
#include "base/tessarin_app_base_export.h"

#include <QString>

namespace tessarin::base {

// The longest name of a file, in bytes.
inline constexpr int kFileNameBytes = 255;

// "" when `name`, with `addedBytes` more for what the program puts around
// it (a prefix, an extension), makes a file name the file systems take;
// else the refusal: "<subject> ist 250 Zeichen lang; im Dateinamen ist
// Platz für höchstens 247 Zeichen." and, for a name with letters beyond
// ASCII, the bytes it needs and the bytes there are room for.
TESSARIN_APP_BASE_EXPORT QString fileNameLengthRefusal(const QString& subject, const QString& name,
                                                       int addedBytes = 0);

} // namespace tessarin::base
