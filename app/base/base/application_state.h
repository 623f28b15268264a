#pragma once
// What the feature windows see of the program's application object.
#include "base/tessarin_app_base_export.h"

namespace tessarin::base {

class TESSARIN_APP_BASE_EXPORT ApplicationState {
public:
    // The program's application object; nullptr before it exists and after it is gone.
    static ApplicationState* current();

    // Whether a balance window is open.
    virtual bool LFLBILOPEN() const = 0;
    virtual void setLFLBILOPEN(bool open) = 0;

protected:
    ApplicationState();
    ~ApplicationState();
    ApplicationState(const ApplicationState&) = delete;
    ApplicationState& operator=(const ApplicationState&) = delete;
};

} // namespace tessarin::base
