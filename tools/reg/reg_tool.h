#pragma once
// The commands of tessarin-reg: look at, change, export and import the
// emulated registry from the command line, for users, tests and
// demonstrations.
#include <QStringList>
#include <QTextStream>

namespace tessarin::tools {

class RegTool {
public:
    // Runs one command (the arguments after the program name); answers the
    // exit code: 0 done (the help asked for on `out`), 1 failed (a German
    // message on `err`), 2 a command line it does not understand (what is
    // wrong, then the help, on `err`).
    int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

    static QString helpText();

    // What one command line asks for.
    struct Options;

private:
    int query(const Options& options, QTextStream& out, QTextStream& err);
    int add(const Options& options, QTextStream& err);
    int remove(const Options& options, QTextStream& err);
    int exportKeys(const Options& options, QTextStream& err);
    int importKeys(const Options& options, QTextStream& err);
};

} // namespace tessarin::tools
