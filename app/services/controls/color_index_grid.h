#pragma once
// All 255 index colours as clickable cells in the usual arrangement: the 24
// hues of 10..249 as columns (even shades above, odd below), then 1..9 and
// the greys 250..255 in a row each.
#include <QWidget>

namespace tessarin::controls {

class ColorIndexGrid : public QWidget {
    Q_OBJECT
public:
    explicit ColorIndexGrid(QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // The cell of an index, in widget coordinates; empty for none.
    QRect cellRect(int index) const;
    QSize sizeHint() const override;

signals:
    void indexClicked(int index);
    void indexDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int indexAt(QPoint position) const;

    int current_ = 7;
};

} // namespace tessarin::controls
