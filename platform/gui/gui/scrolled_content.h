#pragma once
// Holds the content of a child window in its MDI frame when the content
// cannot be made as small as the main window's area: the frame keeps to the
// area and the content scrolls inside it, at its own smallest size or
// larger, so that no control is cut. Title, icon and modified mark of the
// content become the frame's; closing the frame closes the content (which
// may refuse), and the frame hides and shows with it.
#include <QPointer>
#include <QScrollArea>

namespace tessarin::gui {

class ScrolledContent : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrolledContent(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The content at its size hint with the scroll area's frame around it.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void takeOverLooks();

    QPointer<QWidget> content_;
};

} // namespace tessarin::gui
