/*
 * Declares the typed Application wrapper over an automation object, which takes over the
 * constructors of TypedAutomationObject.
 */
#pragma once
// The CAD program's Application object of release 14, typed.
#include "cadlink/iacad_document.h"
#include "cadlink/iacad_preferences.h"
#include "services/tessarin_app_services_export.h"

namespace tessarin::cadlink {

class TESSARIN_APP_SERVICES_EXPORT IACADAPPLICATION : public TypedAutomationObject {
public:
    using TypedAutomationObject::TypedAutomationObject;

    std::optional<IACADDOCUMENT> ACTIVEDOCUMENT() const;
    QVariant QUIT() const;
    bool VISIBLE() const;
    // The setter shares its name with the getter and is told apart by its argument.
    void VISIBLE(bool visible) const;
    std::optional<IACADPREFERENCES> PREFERENCES() const;
    QVariant LISTARX() const;
    QString VERSION() const;
    QString CAPTION() const;
};

} // namespace tessarin::cadlink
