#include "gui/tab_order.h"

#include <QList>
#include <QTabWidget>

namespace tessarin::gui {

namespace {

// The page of `tabs` that holds `widget`, or -1.
int pageOf(const QTabWidget* tabs, const QWidget* widget) {
    for (int index = 0; index < tabs->count(); ++index) {
        const QWidget* page = tabs->widget(index);
        if (page != nullptr && (page == widget || page->isAncestorOf(widget))) {
            return index;
        }
    }
    return -1;
}

} // namespace

void tabThroughPagesFirst(QTabWidget* tabs) {
    if (tabs == nullptr) {
        return;
    }
    QWidget* window = tabs->window();
    QList<QWidget*> chain;
    for (QWidget* widget = window->nextInFocusChain(); widget != nullptr && widget != window;
         widget = widget->nextInFocusChain()) {
        chain << widget;
    }
    const qsizetype start = chain.indexOf(tabs);
    if (start < 0) {
        return;
    }
    // After the tab control: its own parts (the tab bar), the pages' fields
    // page by page, then the rest in the order they had.
    QList<QWidget*> own;
    QList<QList<QWidget*>> pages(tabs->count());
    QList<QWidget*> rest;
    for (qsizetype at = start + 1; at < chain.size(); ++at) {
        QWidget* widget = chain.at(at);
        if (const int page = pageOf(tabs, widget); page >= 0) {
            pages[page] << widget;
        } else if (tabs->isAncestorOf(widget)) {
            own << widget;
        } else {
            rest << widget;
        }
    }
    QList<QWidget*> order = own;
    for (const QList<QWidget*>& page : std::as_const(pages)) {
        order << page;
    }
    order << rest;
    QWidget* previous = tabs;
    for (QWidget* widget : std::as_const(order)) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace tessarin::gui
