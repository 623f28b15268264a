/*
 * Declares typed access to the Preferences object's support path, active profile and template
 * drawing path, each as a const getter and a const setter overload sharing one name.
 */
#pragma once
// The CAD program's Preferences object of release 14, typed.
#include "cadlink/typed_automation_object.h"
#include "services/tessarin_app_services_export.h"

namespace tessarin::cadlink {

class TESSARIN_APP_SERVICES_EXPORT IACADPREFERENCES : public TypedAutomationObject {
public:
    using TypedAutomationObject::TypedAutomationObject;

    QString SUPPORTPATH() const;
    void SUPPORTPATH(const QString& path) const;
    QString ACTIVEPROFILE() const;
    void ACTIVEPROFILE(const QString& profile) const;
    QString TEMPLATEDWGPATH() const;
    void TEMPLATEDWGPATH(const QString& path) const;
};

} // namespace tessarin::cadlink
