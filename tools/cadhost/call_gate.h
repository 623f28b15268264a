#pragma once
// Every call that reaches the stand-in from outside passes here first: it is
// written to the journal, and the failure injector decides whether it is
// answered (perhaps slowly), fails, is rejected as busy, or ends the process.
// Automation members call the enter* functions and return at once when they
// answer false: the error for the client has been raised already.
#include "failure_injector.h"
#include "journal.h"

#include <QVariant>
#include <functional>

namespace tessarin::cadhost {

class CallGate {
public:
    enum class Outcome { Admitted, Failed, Rejected };

    CallGate(Journal& journal, FailureInjector& injector) : journal_(journal), injector_(injector) {}

    bool enterCall(const QString& object, const QString& member, const QVariantList& arguments = {});
    bool enterGet(const QString& object, const QString& member);
    bool enterPut(const QString& object, const QString& member, const QVariant& value);

    // For transports other than automation: journals the line, then decides.
    Outcome admit(const QString& line, const QString& subject, const QString& member);

    Journal& journal() { return journal_; }
    // Runs before every call is served: commands sent earlier run first, so
    // a call after SendCommand sees what the command did.
    void setBeforeCall(std::function<void()> beforeCall) { beforeCall_ = std::move(beforeCall); }

private:
    // A property write answers the value read back after it; that read is
    // part of the write and is neither journaled nor judged again.
    bool echoPending_ = false;
    std::function<void()> beforeCall_;

    bool enterAutomation(const QString& line, const QString& object, const QString& member);

    Journal& journal_;
    FailureInjector& injector_;
};

} // namespace tessarin::cadhost
