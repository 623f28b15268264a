#pragma once
// What the main window and the DDE service need of the link to the CAD
// program, so that neither depends on the CAD link itself.
#include <QString>

namespace tessarin::base {

// The outcome of one call to the CAD program; the description of the error
// when it failed.
struct CadCallResult {
    bool ok = true;
    QString description;
};

// What the main window needs of the CAD link.
class ShellCadLink {
public:
    virtual ~ShellCadLink() = default;
    // Whether a running CAD program can be attached.
    virtual bool attachRunning() = 0;
    // Unloads the CAD-side module when the CAD program lists it as loaded.
    virtual CadCallResult unloadModule(const QString& module) = 0;
    virtual CadCallResult quit() = 0;
    // Leaves the CAD program running and makes it visible.
    virtual CadCallResult makeVisible() = 0;
    // Brings the CAD program's main window to the front, maximised.
    virtual CadCallResult bringToFront() = 0;
};

// Stands in until the CAD link is built: no CAD program can be attached,
// so the exit asks nothing about it and nothing is sent.
class CadLinkNotBuiltYet : public ShellCadLink {
public:
    bool attachRunning() override { return false; }
    CadCallResult unloadModule(const QString&) override { return {}; }
    CadCallResult quit() override { return {}; }
    CadCallResult makeVisible() override { return {}; }
    CadCallResult bringToFront() override { return {}; }
};

} // namespace tessarin::base
