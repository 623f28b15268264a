#pragma once
// A one-line label that keeps the width its window gave it: a text too long
// for it is drawn cut off with "…", and of a text with line breaks only the
// first line is drawn (text() keeps the whole text), so a progress dialog
// does not grow or jump while it reports.
#include "fennick/fennick_export.h"
#include <QLabel>

namespace tessarin::fennick {

class FENNICK_EXPORT ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Narrow enough that no text widens the window; as high as one line.
    QSize minimumSizeHint() const override;
    // The whole first line, for the window's first size.
    QSize sizeHint() const override;
    // What is drawn at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessarin::fennick
