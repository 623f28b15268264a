#pragma once
// The stand-in's journal: one line per automation call, property access, DDE
// transaction, command and played step, appended to a file that tests read.
// Each line is written and flushed at once, so a reader sees every line of a
// call that has returned, and several processes (a stand-in that was quit
// and started again) may append to the same file.
//
// Line format (UTF-8, one event per line, fields separated by one blank):
//   CALL <Object>.<Member>(<arg>, ...)   a method call
//   GET <Object>.<Member>                a property read
//   PUT <Object>.<Member>(<value>)       a property write
//   DDE <REQUEST|POKE|EXECUTE> <topic> <item or command> [<data>]
//   COMMAND <text>                       a command string that ran
//   UNKNOWN <text>                       a command that was read but is not known; ignored
//   UNREADABLE <text>                    a command that could not be read; nothing of it ran
//   FAIL <Object>.<Member> <reason>      an injected failure (fail, busy, exit)
//   SAVED <file>                         a drawing written by SaveAs
//   PLAY <step> -> <answer>              a step of a played script and what it got
//   PLAY <step> -> FEHLER <text>         a step that failed
// Values: text in double quotes with \\, \", \n, \r, \t and \xNN escapes;
// numbers as they are; TRUE/FALSE; EMPTY for no value; {a, b} for arrays;
// <Objekt> for an object reference.
#include <QFile>
#include <QString>
#include <QVariant>

namespace tessarin::cadhost {

class Journal {
public:
    // No file: lines go nowhere (or to standard output with toStandardOutput).
    Journal() = default;
    explicit Journal(const QString& file);

    bool isOpen() const { return file_.isOpen(); }
    void setToStandardOutput(bool on) { toStandardOutput_ = on; }
    void write(const QString& line);

    // The text of a value in a journal line.
    static QString quote(const QString& text);
    static QString valueText(const QVariant& value);
    static QString argumentsText(const QVariantList& arguments);

private:
    QFile file_;
    bool toStandardOutput_ = false;
};

} // namespace tessarin::cadhost
