#pragma once
// What the stand-in is started to do, from its command line and, for every
// option not given there, from the environment (so a client that starts it
// through the registry passes options to it):
//   --release 14|15            TESSARIN_CADHOST_RELEASE     (default 15)
//   --journal FILE             TESSARIN_CADHOST_JOURNAL
//   --fail-calls N[:MEMBER]    TESSARIN_CADHOST_FAIL_CALLS
//   --busy SECONDS             TESSARIN_CADHOST_BUSY
//   --slow MILLISECONDS        TESSARIN_CADHOST_SLOW
//   --exit-in-call N[:MEMBER]  TESSARIN_CADHOST_EXIT_IN_CALL
//   --menugroup NAME (again)   TESSARIN_CADHOST_MENUGROUPS  (names separated by ";")
//   --on-command WORD=SCRIPT   TESSARIN_CADHOST_ON_COMMAND  (pairs separated by ";")
//   --register | --unregister  write or remove the registry entries, then end
//   --clsid {CLASS-ID}         the class id to register and serve instead of the
//                              usual one (tests that run side by side each take
//                              their own; the registry entry passes it on)
//   --play SCRIPT              play the CAD-side module's script, then end
//   /Automation                started by an automation client (set by the registry entry)
//   --help | -h                print the command line's options, then end
#include "failure_injector.h"
#include "release.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace tessarin::cadhost {

struct HostOptions {
    enum class Mode { Serve, Register, Unregister, Play, Help };

    Mode mode = Mode::Serve;
    Release release = Release::R15;
    QString journal;
    QString classId; // empty: the one the registry names, else the usual one
    FailurePlan failures;
    QStringList menuGroups;
    QList<QPair<QString, QString>> commandScripts; // word, script file
    QString script;

    // Nothing, and a German reason in error, for a wrong command line.
    static std::optional<HostOptions> parse(const QStringList& arguments, QString& error);
    // The command line's options, as --help prints them.
    static QString usage();
};

} // namespace tessarin::cadhost
