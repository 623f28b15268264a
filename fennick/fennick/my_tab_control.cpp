/*
 * A QTabWidget that pairs each appended page with a name in two parallel lists, pages_ and names_,
 * indexed alike. SELECTTAB, SETTABIMAGE and ADDTIPTEXT go through tabOf, which maps a name to its
 * list position and then to the page's current tab index. A moved tab is still found, and a
 * removed one reads as no tab. Images are picked by index into the list given by SetImageList.
 */
#include "fennick/my_tab_control.h"

#include "gui/tab_order.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace tessarin::fennick {

MYTABCONTROL::MYTABCONTROL(QWidget* owner) : QTabWidget(owner) {}

bool MYTABCONTROL::APPENDTAB(const QString& nameSym, const QString& caption, QWidget* page, int imageIndex) {
    int index = -1;
    if (page != nullptr) {
        // An image index outside images_ gives a tab without an icon; a null page adds no tab and
        // leaves index at -1.
        index = imageIndex >= 0 && imageIndex < images_.size() ? addTab(page, images_.at(imageIndex), caption)
                                                               : addTab(page, caption);
    }
    // Appended even for a null page, so that pages_ and names_ stay the same length, which tabOf
    // relies on.
    pages_ << page;
    names_ << nameSym;
    tessarin::gui::tabThroughPagesFirst(this);
    return index >= 0;
}

QSize MYTABCONTROL::sizeHint() const {
    QSize hint = QTabWidget::sizeHint();
    if (tabPosition() == North || tabPosition() == South) {
        // The base counts scrolling tabs at a fraction of their width.
        QStyleOptionTabWidgetFrame option;
        initStyleOption(&option);
        const QSize tabs(tabBar()->sizeHint().width(), 0);
        hint.setWidth(
            qMax(hint.width(), style()->sizeFromContents(QStyle::CT_TabWidget, &option, tabs, this).width()));
    }
    return hint;
}

QList<QWidget*> MYTABCONTROL::ATABS() const {
    QList<QWidget*> pages;
    for (const QPointer<QWidget>& page : pages_) {
        // A destroyed page appears as nullptr, so positions still line up with ANAMESYM.
        pages << page.data();
    }
    return pages;
}

int MYTABCONTROL::tabOf(const QString& nameSym) const {
    const qsizetype position = names_.indexOf(nameSym);
    // indexOf gives -1 for a page that is gone, removed or null, so a stale name reads as no tab;
    // with duplicate names, the first one appended wins.
    return position < 0 ? -1 : indexOf(pages_.at(position));
}

bool MYTABCONTROL::SELECTTAB(const QString& nameSym) {
    const int tab = tabOf(nameSym);
    if (tab >= 0) {
        setCurrentIndex(tab);
    }
    return tab >= 0;
}

bool MYTABCONTROL::SETTABIMAGE(const QString& nameSym, int imageIndex) {
    const int tab = tabOf(nameSym);
    if (tab < 0 || imageIndex < 0 || imageIndex >= images_.size()) {
        return false;
    }
    setTabIcon(tab, images_.at(imageIndex));
    return true;
}

bool MYTABCONTROL::ADDTIPTEXT(const QString& nameSym, const QString& text) {
    const int tab = tabOf(nameSym);
    if (tab >= 0) {
        setTabToolTip(tab, text);
    }
    return tab >= 0;
}

} // namespace tessarin::fennick
