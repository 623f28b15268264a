/*
 * Runs the release stub first and then calls AxitGlobal.
 */
#include "shell/destroy_globals.h"

#include "fennick/named_globals.h"
#include "shell/pending_services.h"

void DESTROYGLOBALS() {
    pending::stubReleaseGlobals();
    AxitGlobal();
}
