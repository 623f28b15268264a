/*
 * Measures a name's encoded bytes against the 255-byte limit minus what the caller adds. It words
 * the refusal by characters, or by bytes as well when some letters take several bytes.
 */
#include "base/file_name_length.h"

#include <QFile>

namespace tessarin::base {

QString fileNameLengthRefusal(const QString& subject, const QString& name, int addedBytes) {
    const qsizetype bytes = QFile::encodeName(name).size();
    const qsizetype room = kFileNameBytes - addedBytes;
    if (bytes <= room) {
        return QString();
    }
    const qsizetype characters = name.size();
    // Equal counts mean every character took one byte, so naming the characters is enough.
    if (bytes == characters) {
        return QStringLiteral("%1 ist %2 Zeichen lang; im Dateinamen ist Platz für höchstens %3 Zeichen.")
            .arg(subject)
            .arg(characters)
            .arg(room);
    }
    return QStringLiteral("%1 ist %2 Zeichen lang und braucht im Dateinamen %3 Byte (ein Umlaut oder "
                          "Sonderzeichen braucht dort zwei oder drei); Platz ist dort für höchstens %4 Byte.")
        .arg(subject)
        .arg(characters)
        .arg(bytes)
        .arg(room);
}

} // namespace tessarin::base
