#pragma once
// The layers of a drawing, typed.
#include "cadlink/iacad_layer.h"
#include "services/tessarin_app_services_export.h"

namespace tessarin::cadlink {

class TESSARIN_APP_SERVICES_EXPORT IACADLAYERS : public TypedAutomationObject {
public:
    using TypedAutomationObject::TypedAutomationObject;

    int COUNT() const;
    // The index goes as it is: a number stays a number, a name a name.
    std::optional<IACADLAYER> ITEM(const QVariant& index) const;
};

} // namespace tessarin::cadlink
