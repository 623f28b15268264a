#pragma once
// Text the tables cannot hold: the tables store Windows-1252 in fields of a
// fixed width, so a text typed or received that holds a character without a
// Windows-1252 byte, or that is longer than its field, is refused before
// anything is written, in the program's one wording that names the character
// or the limit. Nothing is cut to fit. Windows show the refusal in a box,
// services log it.
//
// Text arrives from other programs in either Unicode form ("é" as one
// character, or "e" followed by a combining accent); it is brought to the
// composed form before it is checked or stored, so that both are the "é"
// the tables hold.
#include "harrowin/field_descriptor.h"
#include "harrowin/harrowin_export.h"

#include <QList>
#include <QString>

namespace tessarin::harrowin {

// A text, how the refusal names it ("Der Projektname", "Die Bezeichnung")
// and the width of its field in characters (0 for a memo: no limit).
struct NamedText {
    QString subject;
    QString text;
    int width = 0;
};

// The composed (NFC) form of a text, as the tables store it.
HARROWIN_EXPORT QString composedText(const QString& text);

// The length of a composed text as its field counts it: blanks at its end
// do not count, the field is filled up with them.
HARROWIN_EXPORT qsizetype storedLength(const QString& composed);

// The width a text may have in the field `fieldName` of `structure`: the
// length of a character field, 0 (no limit) for any other field.
HARROWIN_EXPORT int textWidth(const FieldList& structure, const QString& fieldName);

// "" when the tables can hold every text in its composed form; else the
// refusal of the first text that they cannot hold:
// "<subject> enthält das Zeichen „Ł“ (U+0141), das die Tabellen nicht
// speichern können." or "<subject> ist 303 Zeichen lang; das Feld fasst
// höchstens 256 Zeichen." Blanks at a text's end do not count: the field is
// filled up with them.
HARROWIN_EXPORT QString unstorableTextRefusal(const QList<NamedText>& texts);

// The length part of it alone: "" when the text fits `width` (0: no limit),
// else "<subject> ist 303 Zeichen lang; das Feld fasst höchstens 256
// Zeichen."
HARROWIN_EXPORT QString overlongTextRefusal(const NamedText& named);

} // namespace tessarin::harrowin
