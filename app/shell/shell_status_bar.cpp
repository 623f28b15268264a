#include "shell/shell_status_bar.h"

#include "fennick/elided_label.h"

#include <QTime>

namespace tessarin::shell {

namespace {

// An item of the status bar: as wide as it was given when the window has
// room, narrower (its text cut off with "…", the whole text in its tool
// tip) when the window is made narrow, so that the items never widen the
// window and the message area keeps its text.
class StatusItem : public ElidedLabel {
public:
    explicit StatusItem(const QString& name, QWidget* parent) : ElidedLabel(parent) {
        setObjectName(name);
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
    }
    void setWidth(int width) {
        width_ = qMax(width, 0);
        setMaximumWidth(width_);
        resize(width_, height());
        updateGeometry();
    }
    QSize sizeHint() const override { return {width_, ElidedLabel::minimumSizeHint().height()}; }
    QSize minimumSizeHint() const override {
        return ElidedLabel::minimumSizeHint().boundedTo(QSize(width_, QWIDGETSIZE_MAX));
    }

private:
    int width_ = 0;
};

} // namespace

ShellStatusBar::ShellStatusBar(QWidget* parent) : QStatusBar(parent), message_(new QLabel(this)) {
    message_->setObjectName(QStringLiteral("message"));
    message_->setTextFormat(Qt::PlainText);
    // The message area is never narrower than its text: the items give way.
    addWidget(message_, 1);
}

void ShellStatusBar::showMessage(const QString& text, int) {
    controlText_ = text;
    updateMessage();
}

void ShellStatusBar::setPermanentText(const QString& text) {
    permanentText_ = text;
    updateMessage();
}

void ShellStatusBar::updateMessage() {
    message_->setText(controlText_.isEmpty() ? permanentText_ : controlText_);
}

void ShellStatusBar::addItem(const QString& name, int width) {
    const QString key = name.toUpper();
    auto* label = static_cast<StatusItem*>(items_.value(key).data());
    if (label == nullptr) {
        label = new StatusItem(name, this);
        items_.insert(key, label);
        if (clock_ != nullptr) {
            // Items stand left of the clock.
            removeWidget(clock_);
            addPermanentWidget(label);
            addPermanentWidget(clock_);
            clock_->show();
        } else {
            addPermanentWidget(label);
        }
    }
    label->setWidth(width);
}

void ShellStatusBar::setItemText(const QString& name, const QString& text) {
    if (QLabel* label = item(name)) {
        label->setText(text);
        label->setToolTip(text);
    }
}

QString ShellStatusBar::itemText(const QString& name) const {
    const QLabel* label = item(name);
    return label != nullptr ? label->text() : QString();
}

bool ShellStatusBar::hasItem(const QString& name) const {
    return item(name) != nullptr;
}

QLabel* ShellStatusBar::item(const QString& name) const {
    return items_.value(name.toUpper()).data();
}

void ShellStatusBar::showClock(bool show) {
    if (show && clock_ == nullptr) {
        auto* clock = new StatusItem(QStringLiteral("CLOCK"), this);
        clock->setWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 12);
        clock_ = clock;
        addPermanentWidget(clock_);
        updateClock();
    } else if (!show && clock_ != nullptr) {
        removeWidget(clock_);
        delete clock_;
    }
}

QString ShellStatusBar::clockText() const {
    return clock_ != nullptr ? clock_->text() : QString();
}

void ShellStatusBar::updateClock() {
    if (clock_ != nullptr) {
        clock_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    }
}

} // namespace tessarin::shell
