/*
 * Keeps one chooser for the whole process in a function-local shared pointer, created as the grid
 * dialog on first use. install swaps it and hands back the old one, so a test can put that one
 * back afterwards.
 */
#include "controls/color_chooser.h"

#include "controls/color_index_dialog.h"

#include <QPointer>

namespace tessarin::controls {

namespace {

std::shared_ptr<ColorChooser>& installed() {
    static std::shared_ptr<ColorChooser> chooser = std::make_shared<DialogColorChooser>();
    return chooser;
}

} // namespace

ColorChooser& ColorChooser::current() {
    return *installed();
}

std::shared_ptr<ColorChooser> ColorChooser::install(std::shared_ptr<ColorChooser> chooser) {
    std::shared_ptr<ColorChooser> previous = installed();
    installed() = chooser ? std::move(chooser) : std::make_shared<DialogColorChooser>();
    return previous;
}

std::optional<int> DialogColorChooser::choose(QWidget* parent, int current, bool allowMetaColor,
                                              int layerColor) {
    // The QPointer turns null if the dialog is deleted along with its parent during exec().
    QPointer<ColorIndexDialog> dialog = new ColorIndexDialog(current, allowMetaColor, layerColor, parent);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The parent may be gone after the nested loop; the dialog with it.
    if (!dialog)
        return std::nullopt;
    const int chosen = dialog->chosenIndex();
    // The index is read before the dialog is deleted, and it is answered only when the dialog was
    // accepted.
    delete dialog;
    return accepted ? std::optional<int>(chosen) : std::nullopt;
}

} // namespace tessarin::controls
