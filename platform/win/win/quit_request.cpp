#include "win/quit_request.h"

#include <QCoreApplication>
#include <QTimer>

namespace tessarin::win {
namespace {

bool gRequested = false;

} // namespace

void QuitRequest::request() {
    gRequested = true;
    // Ends every event loop that runs, and makes any loop entered later
    // return at once: a modal box that is up closes unanswered.
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

bool QuitRequest::requested() {
    return gRequested;
}

void QuitRequest::forget() {
    gRequested = false;
    // Qt keeps its own mark of a quitting application, which lets every
    // nested loop return at once, until an application loop has run: run one
    // that ends as soon as it starts.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QTimer::singleShot(0, application, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

} // namespace tessarin::win
