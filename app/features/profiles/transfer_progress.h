#pragma once
// The progress dialog of a profile copy that takes a while (export,
// import): shown with its caption and info line while the object lives.
#include <QString>

class QWidget;
namespace tessarin::fennick {
class WDLGANIMATION;
}

namespace tessarin::profiles {

class TransferProgress {
public:
    TransferProgress(QWidget* owner, const QString& caption, const QString& info);
    ~TransferProgress();
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

private:
    fennick::WDLGANIMATION* dialog_;
};

} // namespace tessarin::profiles
