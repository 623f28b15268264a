// CHKACADPROFILE: the wanted profile becomes the CAD program's active one.
#include "base/cad_errors.h"
#include "base/common_helpers.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_retry.h"
#include "cadlink/cad_start.h"
#include "cadlink/link_settings.h"
#include "fennick/program_folder.h"

#include <QDir>

namespace tessarin::cadlink {

namespace {

// Reaches the Profiles collection fresh through cadLink().GOACAD under Preferences.
bool checkRelease15(const QString& profile) {
    // Errors of these two steps go to the caller's handler.
    const tessarin::ipc::AutomationObject profiles = step::object(
        step::object(cadLink().GOACAD, QStringLiteral("Preferences")), QStringLiteral("Profiles"));
    // A profile that is not yet a registry subkey is created as a copy of the currently active
    // profile, under the wanted name.
    if (!isCadProfile(profile))
        step::invoke(profiles, QStringLiteral("CopyProfile"),
                     {step::get(profiles, QStringLiteral("ActiveProfile")), profile});
    step::put(profiles, QStringLiteral("ActiveProfile"), profile);
    // Each attempt of the retry rule walks the object path again for the read-back. No value means
    // the rule gave up.
    const std::optional<QVariant> active = underRetryRule([] {
        return step::get(step::object(step::object(cadLink().GOACAD, QStringLiteral("Preferences")),
                                      QStringLiteral("Profiles")),
                         QStringLiteral("ActiveProfile"));
    });
    // The comparison is exact, so the answer must match the wanted name in letter case as well.
    return active && active->toString() == profile;
}

} // namespace

bool CHKACADPROFILE(const QString& profile) {
    tessarin::base::LOGGING(QStringLiteral("Prüfe AutoCAD-Profil, Arbeitsverzeichnis: ") +
                            tessarin::fennick::programFolder() + QStringLiteral(" Aktuelles Verzeichnis: ") +
                            QDir::currentPath());
    // Release 15 is checked first. A program of neither release gives false without any call.
    if (isRelease15())
        return checkRelease15(profile);
    if (isRelease14()) {
        ACADSETPROPERTY(CadProperty::ACTIVEPROFILE, profile);
        const QVariant active = ACADGETPROPERTY(CadProperty::ACTIVEPROFILE);
        // A non-text answer counts as not set.
        return active.metaType().id() == QMetaType::QString && active.toString() == profile;
    }
    return false;
}

} // namespace tessarin::cadlink
