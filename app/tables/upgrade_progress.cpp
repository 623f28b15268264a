/*
 * Holds one process-wide factory for upgrade progress objects: setting it replaces the previous
 * one, and creating calls it or yields null while none is set.
 */
#include "tables/upgrade_progress.h"

namespace tessarin::tables {

namespace {
UpgradeProgressFactory& installedFactory() {
    // A function-local static is built on first use, so the factory can be set or read even during
    // other static initialisation.
    static UpgradeProgressFactory factory;
    return factory;
}
} // namespace

void setUpgradeProgressFactory(UpgradeProgressFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<UpgradeProgress> createUpgradeProgress() {
    return installedFactory() ? installedFactory()() : nullptr;
}

} // namespace tessarin::tables
