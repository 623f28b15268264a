/*
 * Holds the process-wide explorer maker in a function-local static, empty until set; each set
 * replaces the previous maker.
 */
#include "dde/designation_explorer.h"

namespace tessarin::dde {

namespace {

DesignationExplorerMaker& installedMaker() {
    static DesignationExplorerMaker maker;
    return maker;
}

} // namespace

void setDesignationExplorerMaker(DesignationExplorerMaker maker) {
    installedMaker() = std::move(maker);
}

const DesignationExplorerMaker& designationExplorerMaker() {
    return installedMaker();
}

} // namespace tessarin::dde
