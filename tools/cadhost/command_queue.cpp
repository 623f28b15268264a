#include "command_queue.h"

#include "cad_document.h"
#include "cad_session.h"
#include "command_interpreter.h"

#include <QTimer>

namespace tessarin::cadhost {

void CommandQueue::post(CadDocument* document, const QString& text) {
    pending_ << Pending{document, text};
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, &session_, [this] {
            scheduled_ = false;
            runPending();
        });
    }
}

void CommandQueue::runPending() {
    // A command may run a nested event loop (a played script waits for its
    // answers); commands posted meanwhile wait for this one.
    if (running_)
        return;
    running_ = true;
    while (!pending_.isEmpty()) {
        const Pending next = pending_.takeFirst();
        CadDocument* document = next.document ? next.document.data() : session_.activeDocument();
        CommandInterpreter(session_, document).run(next.text);
    }
    running_ = false;
}

void CommandQueue::setScriptFor(const QString& word, const QString& script) {
    scripts_.insert(word.trimmed().toUpper(), script);
}

QString CommandQueue::scriptFor(const QString& word) const {
    return scripts_.value(word.trimmed().toUpper());
}

} // namespace tessarin::cadhost
