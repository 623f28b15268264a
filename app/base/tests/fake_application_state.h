#pragma once
// An application object for the tests of the floors above the base: what the
// feature windows see of it, kept in plain members the test reads. While it
// lives it is the program's application object (ApplicationState::current()).
#include "base/application_state.h"

namespace tessarin::base::testing {

class FakeApplicationState : public ApplicationState {
public:
    bool LFLBILOPEN() const override { return balanceWindowOpen; }
    void setLFLBILOPEN(bool open) override { balanceWindowOpen = open; }

    bool balanceWindowOpen = false;
};

} // namespace tessarin::base::testing
