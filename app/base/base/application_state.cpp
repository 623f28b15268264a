/*
 * Registers the single live application object, so that feature windows can find it through
 * current().
 */
#include "base/application_state.h"

namespace tessarin::base {

namespace {
ApplicationState* theApplication = nullptr;
}

ApplicationState::ApplicationState() {
    theApplication = this;
}

ApplicationState::~ApplicationState() {
    // Cleared only while this object is still the registered one, so ending an older instance
    // leaves a newer one in place.
    if (theApplication == this)
        theApplication = nullptr;
}

ApplicationState* ApplicationState::current() {
    return theApplication;
}

} // namespace tessarin::base
