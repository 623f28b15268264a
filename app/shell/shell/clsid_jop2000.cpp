/*
 * Holds the automation class's one fixed GUID and gives it in the registry's braced, upper-case
 * text form.
 */
#include "shell/clsid_jop2000.h"

namespace tessarin::shell {

CLSID_JOP2000::CLSID_JOP2000()
    : uuid_(0x5C3A9E41, 0x7B2D, 0x4F18, 0x9A, 0x6E, 0x3D, 0x51, 0xC0, 0x8B, 0x24, 0xF7) {}

QString CLSID_JOP2000::toString() const {
    return uuid_.toString(QUuid::WithBraces).toUpper();
}

} // namespace tessarin::shell
