#pragma once
// Text the tables cannot hold: the tables store Windows-1252, so a text typed
// or received that holds a character without a Windows-1252 byte is refused
// before anything is written, in the program's one wording that names the
// character. Windows show the refusal in a box, services log it.
#include "harrowin/harrowin_export.h"

#include <QList>
#include <QString>

namespace tessarin::harrowin {

// A text and how the refusal names it ("Der Projektname", "Die Bezeichnung").
struct NamedText {
    QString subject;
    QString text;
};

// "" when the tables can hold every text; else the refusal of the first text
// holding such a character: "<subject> enthält das Zeichen „Ł“ (U+0141), das
// die Tabellen nicht speichern können."
HARROWIN_EXPORT QString unstorableTextRefusal(const QList<NamedText>& texts);

} // namespace tessarin::harrowin
