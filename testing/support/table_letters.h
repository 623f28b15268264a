#pragma once
// The texts every writer of a table is tried with: texts holding a character
// that Windows-1252, the tables' character set, has no byte for (each with
// the character and code point its refusal must name), and texts of
// Windows-1252 letters that must be stored as they are, never as "?".
#include <string>
#include <string_view>

namespace tessarin::testing {

struct UnstorableText {
    const char* text;
    const char* character;
    const char* codePoint;
};

inline constexpr UnstorableText kUnstorableTexts[] = {
    {"Łąka Nord", "Ł", "U+0141"},
    {"Wąwóz", "ą", "U+0105"},
    {"Ω-Gebiet", "Ω", "U+03A9"},
    {"Park 🌳", "🌳", "U+1F333"},
};

// The refusal of such a text under `subject` ("Der Projektname"), as a box
// shows it; a log in Windows-1252 shows the character as "?".
inline std::string refusalOf(std::string_view subject, const UnstorableText& c,
                             std::string_view characterShown = {}) {
    return std::string(subject) + " enthält das Zeichen „" +
           std::string(characterShown.empty() ? std::string_view(c.character) : characterShown) + "“ (" +
           c.codePoint + "), das die Tabellen nicht speichern können.";
}

struct StorableText {
    const char* text;
    const char* cp1252; // the bytes the table holds
};

inline constexpr StorableText kStorableTexts[] = {
    {"Große Straße 5", "Gro\xDF"
                       "e Stra\xDF"
                       "e 5"},
    {"Café", "Caf\xE9"},
    {"€ 12", "\x80 12"},
    {"µ-Wert", "\xB5-Wert"},
};

} // namespace tessarin::testing
