#pragma once
// The value viewer: shows any value with its type in an information box
// "Debug (<type>)"; a ";" in the text starts a new line. The main window
// passes the names of the commands nothing handles to it.
#include "utility/stavelor_export.h"
#include <QMessageBox>
#include <QString>
#include <QVariant>

#include <functional>

namespace tessarin::utility {

// A code block: evaluated once, without arguments.
using CodeBlock = std::function<QVariant()>;

// A name symbol, as the main window passes the name of a command that nothing
// handles: shown by its name, unlike a text.
struct Symbol {
    QString name;
};

// Type name and text of a value, as the box shows them.
struct DebugView {
    QString typeName;
    QString text;
};

STAVELOR_EXPORT DebugView debugView(const QVariant& value);
STAVELOR_EXPORT DebugView debugView(const CodeBlock& block);

// Shows the box and answers the button that closed it.
STAVELOR_EXPORT QMessageBox::StandardButton debug(const QVariant& value);
STAVELOR_EXPORT QMessageBox::StandardButton debug(const CodeBlock& block);
// A C string ("PSZ") and another pointer ("PTR").
STAVELOR_EXPORT QMessageBox::StandardButton debug(const char* text);
STAVELOR_EXPORT QMessageBox::StandardButton debug(const void* pointer);

} // namespace tessarin::utility

Q_DECLARE_METATYPE(tessarin::utility::Symbol)
