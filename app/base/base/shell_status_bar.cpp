#include "base/shell_status_bar.h"

#include "fennick/elided_label.h"
#include "win/local_time.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace tessarin::base {

namespace {

// An item of the status bar: as wide as it was given when the window has
// room; in a narrow window it first gives up the room its text does not
// use, and only then is its text cut off with "…" (the whole text in its
// tool tip), so that the items never widen the window and the message area
// keeps its text.
class StatusItem : public fennick::ElidedLabel {
public:
    explicit StatusItem(const QString& name, QWidget* parent) : fennick::ElidedLabel(parent) {
        setObjectName(name);
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
    }
    void setWidth(int width) {
        given_ = qMax(width, 0);
        fitTo(given_);
        resize(given_, height());
    }
    int givenWidth() const { return given_; }
    // What its whole text needs, never more than it was given.
    int neededWidth() const { return qMin(given_, fennick::ElidedLabel::sizeHint().width()); }
    int fittedWidth() const { return fitted_; }
    void fitTo(int width) {
        fitted_ = width;
        setMaximumWidth(fitted_);
        updateGeometry();
    }
    QSize sizeHint() const override { return {fitted_, fennick::ElidedLabel::minimumSizeHint().height()}; }
    QSize minimumSizeHint() const override {
        return fennick::ElidedLabel::minimumSizeHint().boundedTo(QSize(fitted_, QWIDGETSIZE_MAX));
    }

private:
    int given_ = 0;
    int fitted_ = 0;
};

// The widths of items sharing room: their given widths when they fit;
// else each gives up the same share of what its text does not use; and
// when even the texts do not fit, the shortest texts stay whole (the date,
// the clock) as long as every longer one keeps at least `cutWidth`, and the
// longer ones share the rest.
QList<int> sharedWidths(const QList<int>& given, const QList<int>& needed, int room, int cutWidth) {
    const auto sum = [](const QList<int>& widths) {
        return std::accumulate(widths.begin(), widths.end(), 0);
    };
    const int givenSum = sum(given);
    const int neededSum = sum(needed);
    if (room >= givenSum)
        return given;
    QList<int> widths;
    if (room >= neededSum) {
        const double share = double(room - neededSum) / (givenSum - neededSum);
        for (qsizetype i = 0; i < given.size(); ++i)
            widths << needed[i] + int((given[i] - needed[i]) * share);
        return widths;
    }
    QList<qsizetype> shortestFirst(needed.size());
    std::iota(shortestFirst.begin(), shortestFirst.end(), 0);
    std::stable_sort(shortestFirst.begin(), shortestFirst.end(),
                     [&needed](qsizetype a, qsizetype b) { return needed[a] < needed[b]; });
    widths = needed;
    int left = qMax(room, 0);
    qsizetype whole = 0;
    for (; whole < shortestFirst.size(); ++whole) {
        const int need = needed[shortestFirst[whole]];
        const auto longer = shortestFirst.size() - whole - 1;
        if (need + longer * cutWidth > left)
            break;
        left -= need;
    }
    const auto cut = shortestFirst.size() - whole;
    for (qsizetype i = whole; i < shortestFirst.size(); ++i)
        widths[shortestFirst[i]] = qMin(needed[shortestFirst[i]], int(left / cut));
    return widths;
}

// The width a layout needs at its items' preferred widths, leaving out the
// given widgets but not the spacing around them.
int widthBeside(const QLayout* layout, const QSet<const QWidget*>& left) {
    if (layout == nullptr)
        return 0;
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    const bool across = box != nullptr && (box->direction() == QBoxLayout::LeftToRight ||
                                           box->direction() == QBoxLayout::RightToLeft);
    int width = 0;
    int shown = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Spacers take their own room but no spacing around them; hidden
        // widgets take none.
        if (item->isEmpty() && !left.contains(item->widget())) {
            if (across)
                width += item->sizeHint().width();
            continue;
        }
        ++shown;
        int itemWidth = 0;
        if (left.contains(item->widget()))
            itemWidth = 0;
        else if (item->layout() != nullptr)
            itemWidth = widthBeside(item->layout(), left);
        else
            itemWidth = item->sizeHint().width();
        width = across ? width + itemWidth : qMax(width, itemWidth);
    }
    if (across && shown > 1)
        width += box->spacing() * (shown - 1);
    const QMargins margins = layout->contentsMargins();
    return width + margins.left() + margins.right();
}

} // namespace

ShellStatusBar::ShellStatusBar(QWidget* parent)
    : QStatusBar(parent), message_(new fennick::ElidedLabel(this)) {
    message_->setObjectName(QStringLiteral("message"));
    message_->setTextFormat(Qt::PlainText);
    // The items give way to the message first; a message longer than the
    // whole bar is cut off with "…" instead of widening the window.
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

QString ShellStatusBar::shownText() const {
    return message_->text();
}

void ShellStatusBar::updateMessage() {
    const QString text = controlText_.isEmpty() ? permanentText_ : controlText_;
    message_->setText(text);
    message_->setToolTip(text);
    fitItems();
}

void ShellStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    fitItems();
}

void ShellStatusBar::showEvent(QShowEvent* event) {
    QStatusBar::showEvent(event);
    fitItems();
}

void ShellStatusBar::fitItems() {
    if (!isVisible())
        return;
    QList<StatusItem*> items;
    for (const QPointer<QLabel>& item : std::as_const(items_))
        if (item != nullptr)
            items << static_cast<StatusItem*>(item.data());
    if (clock_ != nullptr)
        items << static_cast<StatusItem*>(clock_.data());
    QSet<const QWidget*> itemsAndMessage(items.cbegin(), items.cend());
    itemsAndMessage << message_;
    // The room of the items and the message is what the bar's width leaves
    // beside everything else at its preferred width, worked out from the
    // layout rather than from the items' places, which lag behind it.
    const int shared = width() - widthBeside(layout(), itemsAndMessage);
    QList<int> given;
    QList<int> needed;
    for (const StatusItem* item : items) {
        given << item->givenWidth();
        needed << item->neededWidth();
    }
    // The message takes what the items leave at their widths; a longer one
    // takes room from them only up to half the bar, and is cut off there, so
    // that a long message never pushes the items out of the bar.
    const int givenSum = std::accumulate(given.begin(), given.end(), 0);
    const int messageWidth = qMin(message_->sizeHint().width(), qMax(shared - givenSum, shared / 2));
    const int room = shared - messageWidth;
    // A cut text keeps a few letters before its "…".
    const QList<int> widths = sharedWidths(given, needed, room, 4 * fontMetrics().averageCharWidth());
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->fittedWidth() != widths[i])
            items[i]->fitTo(widths[i]);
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
    fitItems();
}

void ShellStatusBar::setItemText(const QString& name, const QString& text) {
    // Windows write their figures on every tick; an unchanged text costs
    // neither a new layout nor a repaint.
    if (QLabel* label = item(name); label != nullptr && label->text() != text) {
        label->setText(text);
        label->setToolTip(text);
        fitItems();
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
    // The label is repainted only when the second it shows has changed.
    if (clock_ != nullptr) {
        clock_->setText(tessarin::win::localNow().toString(QStringLiteral("HH:mm:ss")));
    }
}

} // namespace tessarin::base
