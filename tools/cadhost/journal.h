#pragma once
// The stand-in's journal: one line per automation call, property access, DDE
// transaction, command and played step, appended to a file that tests read.
// Each line is written and flushed at once, so a reader sees every line of a
// call that has returned, and several processes (a stand-in that was quit
// and started again) may append to the same file. A line the file (or
// standard output) does not take whole (a full disk, the file-size limit) is
// reported on standard error, naming the output and the cause, and no later
// line is written after it, so that the journal never reads on past a gap;
// the stand-in then ends with a failure (core/tool_output.h).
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
#include <QString>
#include <QVariant>

namespace tessarin::cadhost {

class Journal {
public:
    // No file: lines go nowhere (or to standard output with toStandardOutput).
    Journal() = default;
    explicit Journal(const QString& file);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void setToStandardOutput(bool on) { toStandardOutput_ = on; }
    void write(const QString& line);

    // The text of a value in a journal line.
    static QString quote(const QString& text);
    static QString valueText(const QVariant& value);
    static QString argumentsText(const QVariantList& arguments);

private:
    // Reports that the file refused a line (`error`) and writes no more.
    void refused(int error);

    QString file_;
    int fd_ = -1;
    bool toStandardOutput_ = false;
};

} // namespace tessarin::cadhost
