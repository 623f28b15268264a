#pragma once
// The window that shows the program's progress bar (the main window), as the
// windows that report a long step of their own see it.
#include <QObject>

class QProgressBar;

namespace tessarin::base {

class ProgressBarOwner {
public:
    virtual ~ProgressBarOwner() = default;
    // Null while it has none.
    virtual QProgressBar* progressBar() const = 0;
};

// The progress bar `owner` shows; null when it is no owner or has none.
inline QProgressBar* progressBarOf(const QObject* owner) {
    const auto* barOwner = dynamic_cast<const ProgressBarOwner*>(owner);
    return barOwner != nullptr ? barOwner->progressBar() : nullptr;
}

} // namespace tessarin::base
