#pragma once
// Opens a file with the program that the desktop associates with it, and
// learns whether one took it: the desktop's opener ("xdg-open") runs as a
// child process whose exit status says whether a program was found and
// started. (Qt's desktop services start it detached and never learn it.)
// Tests install another opener, as they install another message service.
#include "gui/tessarin_gui_export.h"

#include <QString>

#include <functional>
#include <memory>

namespace tessarin::gui {

class TESSARIN_GUI_EXPORT DesktopOpener {
public:
    // Runs once it is known that no program took the file: none is
    // associated with it, or the associated one could not be started.
    using Refusal = std::function<void()>;

    virtual ~DesktopOpener() = default;

    // The installed opener; the real one unless another was installed.
    static DesktopOpener& instance();
    // Installs `opener` process-wide; nullptr puts the real one back.
    static void install(std::unique_ptr<DesktopOpener> opener);

    // Hands `file` to the desktop. `refused` runs later from the event loop,
    // or before this answers false when the desktop's opener cannot be
    // started at all; never when a program took the file.
    virtual bool open(const QString& file, Refusal refused) = 0;
};

// The real opener: `program` (normally "xdg-open") with the file. On some
// desktops it waits for the program it started and so runs as long as that
// program does: an opening still under way when the program ends is left
// running, and the viewer with it.
class TESSARIN_GUI_EXPORT XdgOpener : public DesktopOpener {
public:
    explicit XdgOpener(QString program = QStringLiteral("xdg-open"));

    bool open(const QString& file, Refusal refused) override;

    // The openings whose answer is still to come.
    int underWay() const { return *underWay_; }

private:
    QString program_;
    // Shared with the openings, which may outlive the opener.
    std::shared_ptr<int> underWay_ = std::make_shared<int>(0);
};

} // namespace tessarin::gui
