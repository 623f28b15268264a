#pragma once
// Commands sent to the stand-in run afterwards, one after the other, from
// the event loop: SendCommand and a DDE execute return at once, so a
// command that calls back into its sender never waits for that sender.
#include "cad_document.h"
#include <QHash>
#include <QList>

#include <QObject>
#include <QPointer>
#include <QString>

namespace tessarin::cadhost {

class CadSession;

class CommandQueue {
public:
    explicit CommandQueue(CadSession& session) : session_(session) {}

    // The command runs in the document (the active one when it is gone by then).
    void post(CadDocument* document, const QString& text);
    bool isIdle() const { return pending_.isEmpty() && !running_; }
    // Runs what is pending now (nothing while a command runs already).
    void runPending();

    // A script that plays when a command of that word (a plain command or a
    // Lisp function, without regard to case) runs, as the CAD-side module
    // answers its commands by speaking to the system.
    void setScriptFor(const QString& word, const QString& script);
    QString scriptFor(const QString& word) const;

private:
    struct Pending {
        QPointer<CadDocument> document;
        QString text;
    };
    CadSession& session_;
    QList<Pending> pending_;
    bool scheduled_ = false;
    bool running_ = false;
    QHash<QString, QString> scripts_; // upper-case word -> script file
};

} // namespace tessarin::cadhost
