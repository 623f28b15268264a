#pragma once
// A drawing of the CAD program, typed.
#include "cadlink/iacad_layers.h"
#include "services/tessarin_app_services_export.h"

#include <variant>

namespace tessarin::cadlink {

class TESSARIN_APP_SERVICES_EXPORT IACADDOCUMENT : public TypedAutomationObject {
public:
    using TypedAutomationObject::TypedAutomationObject;

    std::optional<IACADDOCUMENT> NEW(const QString& prototype) const;
    void SAVEAS(const QString& newFileName) const;
    std::optional<IACADDOCUMENT> OPEN(const QString& fileName) const;
    QVariant GETVARIABLE(const QString& name) const;
    // The layers as a wrapper when the answer is an object, else the answer as it came.
    std::variant<IACADLAYERS, QVariant> LAYERS() const;
};

} // namespace tessarin::cadlink
