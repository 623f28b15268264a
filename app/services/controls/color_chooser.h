#pragma once
// The way a colour control asks the user for any index colour. The program
// shows the grid dialog; tests install a chooser that answers at once, so no
// test waits on a modal dialog.
#include "services/tessarin_app_services_export.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace tessarin::controls {

class TESSARIN_APP_SERVICES_EXPORT ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // The chosen index, nothing when the user cancelled.
    virtual std::optional<int> choose(QWidget* parent, int current, bool allowMetaColor, int layerColor) = 0;

    // The chooser every colour control uses; the grid dialog unless replaced.
    static ColorChooser& current();
    // Replaces it (nullptr restores the dialog); answers the one before.
    static std::shared_ptr<ColorChooser> install(std::shared_ptr<ColorChooser> chooser);
};

class DialogColorChooser : public ColorChooser {
public:
    std::optional<int> choose(QWidget* parent, int current, bool allowMetaColor, int layerColor) override;
};

} // namespace tessarin::controls
