/*
 * Adds tabs while keeping parallel lists of pages and names, so ATABS and ANAMESYM stay aligned by
 * order of appending, even when a null page adds no tab.
 */
#include "fennick/my_tab_control.h"

MYTABCONTROL::MYTABCONTROL(QWidget* owner) : QTabWidget(owner) {}

bool MYTABCONTROL::APPENDTAB(const QString& nameSym, const QString& caption, QWidget* page, int imageIndex) {
    int index = -1;
    if (page != nullptr) {
        index = imageIndex >= 0 && imageIndex < images_.size() ? addTab(page, images_.at(imageIndex), caption)
                                                               : addTab(page, caption);
    }
    pages_ << page;
    names_ << nameSym;
    return index >= 0;
}

QList<QWidget*> MYTABCONTROL::ATABS() const {
    QList<QWidget*> pages;
    // A page that has since been destroyed comes back as nullptr, because the list holds guarded
    // pointers.
    for (const QPointer<QWidget>& page : pages_) {
        pages << page.data();
    }
    return pages;
}
