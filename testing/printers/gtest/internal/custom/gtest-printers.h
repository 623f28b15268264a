#pragma once
// GoogleTest includes this file at the end of its value printers, as the place
// for a project's own: a QString in a failed assertion prints as the text it
// holds ("Datei"), not as its bytes. Only the test programs with Qt find this
// folder before GoogleTest's own, which holds an empty file of this name.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
