/*
 * Keeps one link state per process, made on first use, and tests its release text by substring, so
 * "15.0" counts as release 15.
 */
#include "cadlink/cad_link_state.h"

namespace tessarin::cadlink {

CadLinkState& cadLink() {
    static CadLinkState state;
    return state;
}

bool isRelease15() {
    return cadLink().GCACADVER.contains(QLatin1String("15"));
}

bool isRelease14() {
    return cadLink().GCACADVER.contains(QLatin1String("14"));
}

} // namespace tessarin::cadlink
