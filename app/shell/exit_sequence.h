#pragma once
// The exit of the program, as the main window runs it when it is asked to
// close: the confirmation, the window's place, the CAD program (quit or
// left visible), the release of the globals. A function of the settings,
// the user's answers (through the message service) and the CAD link, so
// that every path can be driven by a test.
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

namespace tessarin::shell {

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

// The settings the exit reads (current user, "Extras").
struct ExitSettings {
    bool confirmEnd = false;    // "Allgemein-Beenden_Bestätigen"; missing: no
    bool keepGeometry = true;   // "Allgemein-Größe_Merken"; missing: yes
    bool confirmCadEnd = false; // "Allgemein-ACADEnde_Bestätigen"; missing: no
};
ExitSettings readExitSettings();

struct ExitRequest {
    bool endWithoutAsking = false; // set by the reorganisation before it ends the program
    ExitSettings settings;
    QRect geometry; // the window's origin and size
    QWidget* window = nullptr;
    ShellCadLink* cad = nullptr;
    std::function<void()> releaseGlobals;
};

// Runs the exit; true when the program ends, false when the user chose to
// stay (then nothing else has happened).
bool runExitSequence(const ExitRequest& request);

} // namespace tessarin::shell
