#pragma once
// Plays the product family's CAD-side module: a script of steps that speak
// to the system as the module would, each answer written to the journal.
// One step per line; "#" starts a comment line; words are separated by
// blanks, and a word in double quotes may hold blanks (\" and \\ inside):
//   request SERVICE TOPIC ITEM          DDE request
//   poke SERVICE TOPIC ITEM DATA        DDE poke
//   execute SERVICE TOPIC COMMAND       DDE execute
//   get MEMBER                          property of "Tessarin2000.Application"
//   put MEMBER VALUE                    property write
//   call MEMBER [ARGUMENT...]           method call (arguments travel as text)
// A step that ends with "-> NAME" keeps its answer (the text itself) under
// NAME, and "$NAME" in a later step's words stands for it; this is how the
// module carries what it read into what it writes.
// MEMBER may lead through objects that properties answer, as the module
// reaches the active project: "APPLICATIONWINDOW.ACTIVEDOCUMENT.CREATEDB".
// An answer that is an object is kept as the object itself, and a MEMBER
// that begins with "$NAME." is a member of that object:
//   get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT
//   call $PROJEKT.WRITEDB 01100 Wohnen 12.5 A1
// Every DDE step opens its own conversation. The automation object is the
// running one (as the module finds the system that runs). Journal lines:
//   PLAY <step as written> -> <answer>   or   PLAY <step> -> FEHLER <text>
// A failed step does not stop the script; the player keeps it, so that
// whoever plays the script can name it (failures()).
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "ipc/automation_object.h"

namespace tessarin::cadhost {

class Journal;

class ScriptPlayer {
public:
    explicit ScriptPlayer(Journal& journal) : journal_(journal) {}

    // True when the script could be read and every step succeeded.
    bool playFile(const QString& file);
    bool play(const QString& script);

    // What failed, one German line each: a script that could not be read,
    // or a step with its line in the script, as written, and why.
    const QStringList& failures() const { return failures_; }

    // The words of a step line; nothing when a quote is not closed.
    static std::optional<QStringList> words(const QString& line);

    static const QString automationProgId;

private:
    // What a step did: the answer as the journal writes it, and as text.
    struct Outcome {
        bool ok = false;
        QString journalText;
        QString value;
        ipc::AutomationObject object; // when the answer is an object
    };

    bool playStep(const QString& line, int lineNumber);
    Outcome runStep(QStringList words);
    // Puts the kept answers in place of "$NAME"; false for an unknown name.
    bool substitute(QStringList& words, QString& error) const;
    Outcome ddeStep(const QStringList& words);
    Outcome automationStep(const QStringList& words, const ipc::AutomationObject& start);
    // The object a "$NAME." at the start of a member names, taken off the
    // member; a null object for any other member (which the running
    // system's object answers).
    ipc::AutomationObject keptObjectOf(QString& member) const;
    void keep(const QString& name, const Outcome& outcome);

    Journal& journal_;
    ipc::AutomationObject system_;
    QHash<QString, QString> kept_;
    QHash<QString, ipc::AutomationObject> keptObjects_;
    QStringList failures_;
};

} // namespace tessarin::cadhost
