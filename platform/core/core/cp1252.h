#pragma once
// Windows-1252 is the character set of every file the system reads or writes
// (tables, INI files, logs); in memory all text is UTF-8. The upper-case map
// is fixed, independent of the machine's locale, so that index keys and
// case-insensitive names compare the same everywhere.
#include "core/tessarin_core_export.h"
#include <string>
#include <string_view>

namespace tessarin {

// UTF-8 -> Windows-1252. Characters without a 1252 form become '?'; invalid
// UTF-8 bytes are taken as 1252 bytes, so text that is already 1252 survives.
TESSARIN_CORE_EXPORT std::string toCp1252(std::string_view utf8);

// Windows-1252 -> UTF-8. The five unassigned bytes map to the C1 controls of
// the same value, so every byte round-trips.
TESSARIN_CORE_EXPORT std::string fromCp1252(std::string_view bytes);

// The first character of UTF-8 text that has no Windows-1252 byte, as UTF-8;
// "" when every character has one. Bytes that are not valid UTF-8 count as
// Windows-1252 bytes, as toCp1252 takes them.
TESSARIN_CORE_EXPORT std::string firstCharacterNotInCp1252(std::string_view utf8);

// The one German sentence that refuses a text holding such a character:
// "<subject> enthält das Zeichen „Ł“ (U+0141), das die Tabellen nicht
// speichern können." The code point names a character no font shows.
TESSARIN_CORE_EXPORT std::string notInCp1252Message(std::string_view subject, std::string_view character);
// The same sentence for another file than the tables: `refusingClause` ends
// it in place of "das die Tabellen nicht speichern können".
TESSARIN_CORE_EXPORT std::string notInCp1252Message(std::string_view subject, std::string_view character,
                                                    std::string_view refusingClause);

// The one German sentence that refuses a text longer than its field:
// "<subject> ist 303 Zeichen lang; das Feld fasst höchstens 256 Zeichen."
TESSARIN_CORE_EXPORT std::string overlongTextMessage(std::string_view subject, std::size_t length,
                                                     std::size_t limit);

// The fixed upper-case map of one Windows-1252 byte: a-z, à-þ except ÷, and
// š œ ž ÿ to Š Œ Ž Ÿ. ß has no upper-case form and stays.
TESSARIN_CORE_EXPORT unsigned char upperCp1252(unsigned char c);
TESSARIN_CORE_EXPORT std::string upperCp1252(std::string_view bytes);

// The same map on UTF-8 text; characters outside Windows-1252 stay as they are.
TESSARIN_CORE_EXPORT std::string upperUtf8(std::string_view utf8);

// Case-insensitive comparison of two UTF-8 texts under the fixed map.
TESSARIN_CORE_EXPORT bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace tessarin
