#pragma once
// The main window's status bar: a message area on the left that shows the
// text operations write (or the permanent text when there is none), named
// items of a given width on the right, and optionally the clock. In a
// narrow window the items give way, unused room first, to the message area
// up to half the bar; a message longer than its room is cut off with "…"
// and the items stay. The
// description of a highlighted menu item covers the message area while the
// menu is open.
#include "base/tessarin_app_base_export.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

namespace tessarin::fennick {
class ElidedLabel;
}

namespace tessarin::base {

class TESSARIN_APP_BASE_EXPORT ShellStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit ShellStatusBar(QWidget* parent = nullptr);

    // The control text of the message area; "" shows the permanent text.
    // Others reach it by name (the status bar is the global OSTATUSBAR).
    Q_INVOKABLE void showMessage(const QString& text, int timeout = 0);
    Q_INVOKABLE QString controlText() const { return controlText_; }
    Q_INVOKABLE void setPermanentText(const QString& text);
    Q_INVOKABLE QString permanentText() const { return permanentText_; }
    // The text of the message area (drawn cut off where the bar is too
    // narrow for it).
    QString shownText() const;

    // A named item of the given width in pixels, added right of those before;
    // adding a name again keeps the item and sets its width.
    Q_INVOKABLE void addItem(const QString& name, int width);
    Q_INVOKABLE void setItemText(const QString& name, const QString& text);
    Q_INVOKABLE QString itemText(const QString& name) const;
    Q_INVOKABLE bool hasItem(const QString& name) const;
    QLabel* item(const QString& name) const;

    // The clock (the program's clock, hh:mm:ss), right of every item; the
    // window that shows it calls updateClock() on its timer.
    void showClock(bool show);
    void updateClock();
    QString clockText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateMessage();
    // Shares the room of the items out among them.
    void fitItems();

    fennick::ElidedLabel* message_;
    QString controlText_;
    QString permanentText_;
    QHash<QString, QPointer<QLabel>> items_;
    QPointer<QLabel> clock_;
};

} // namespace tessarin::base
