#include "shell/shell_status_bar.h"

#include <QTime>

namespace tessarin::shell {

namespace {

QLabel* makeItemLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ShellStatusBar::ShellStatusBar(QWidget* parent) : QStatusBar(parent), message_(new QLabel(this)) {
    message_->setObjectName(QStringLiteral("message"));
    message_->setTextFormat(Qt::PlainText);
    message_->setMinimumWidth(80);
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
    QLabel* label = items_.value(key);
    if (label == nullptr) {
        label = makeItemLabel(name, this);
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
    label->setFixedWidth(qMax(width, 0));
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
        clock_ = makeItemLabel(QStringLiteral("CLOCK"), this);
        clock_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 12);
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
