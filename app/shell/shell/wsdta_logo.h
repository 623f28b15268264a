#pragma once
// The logo pane of the welcome window: draws the installation's "jop.bmp"
// (looked up in the current folder) stretched over the pane; without the
// file it stays empty.
#include <QWidget>

namespace tessarin::shell {

class WSDTALOGO : public QWidget {
    Q_OBJECT
public:
    explicit WSDTALOGO(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessarin::shell
