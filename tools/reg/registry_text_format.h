#pragma once
// The text form of registry keys that tessarin-reg exports and imports: one
// "[ROOT\path]" line per key followed by its values, one per line, readable
// and editable by a person. UTF-8; see tessarin-reg --help for the rules.
#include "win/registry_types.h"

#include <QList>
#include <QString>

namespace tessarin::tools {

class RegistryTextFormat {
public:
    // False with a German message when a key name cannot be written (a line
    // break in a key name).
    static bool write(const QList<win::RegistryKeyData>& keys, QString& text, QString& error);

    // False with a German message naming the line when the text is not valid;
    // `keys` is then empty.
    static bool read(const QString& text, QList<win::RegistryKeyData>& keys, QString& error);

    // A value's data as the text form writes it after the type ("Nord" in
    // quotes, 1, 01 ff, ...).
    static QString dataText(const win::RegistryValue& value);
    // A quoted text with its escapes.
    static QString quote(const QString& text);
};

} // namespace tessarin::tools
