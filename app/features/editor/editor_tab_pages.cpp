/*
 * Holds the pages, created by class name in editorPages() order and numbered from 1, together with
 * current_, the number of the page on top. create builds the pages, appends their tabs, adds the
 * tips, then unbinds every page but page 1 and binds page 1. While create runs, selecting_ stops
 * the tab control's currentChanged signal from reaching TABSELECT. TABSELECT, selectFirst,
 * LINKCURRENTTAB and notifyCurrent move the server binding and send RecordChanged. CHKIMAGES sends
 * PeriodicCheck and sets the tab images. Pages are held through QPointer, so a page destroyed
 * elsewhere reads as null.
 */
#include "editor/editor_tab_pages.h"

#include "editor/editor_page.h"
#include "editor/editor_pages.h"
#include "editor/editor_pictures.h"
#include "gui/class_factory.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

EditorTabPages::EditorTabPages(fennick::MYTABCONTROL* tabs, dbGeneralDBServer* server, QObject* parent)
    : QObject(parent), tabs_(tabs), server_(server) {
    // Image list index 0 is the red icon and index 1 the green one. SETIMAGE subtracts 1 from
    // ImageUnused (1) or ImageInUse (2) to reach these indexes.
    tabs_->SetImageList({editorIcon(QStringLiteral("ICOOVRED")), editorIcon(QStringLiteral("ICOOVGREEN"))});
    tabs_->setIconSize(QSize(8, 8));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!selecting_) {
            TABSELECT(index);
        }
    });
}

void EditorTabPages::create(QWidget* editor, const std::function<void()>& stepDone) {
    selecting_ = true;
    for (const EditorPageEntry& entry : editorPages()) {
        QObject* made = gui::ClassFactory::create(entry.className, editor);
        auto* page = qobject_cast<fennick::MyDataWindow*>(made);
        // An object that is not a data window is deleted, and its null entry is still appended so
        // that pages_ stays aligned with editorPages() by position.
        if (page == nullptr) {
            delete made;
        }
        pages_ << page;
        stepDone();
    }
    for (qsizetype i = 0; i < editorPages().size(); ++i) {
        const EditorPageEntry& entry = editorPages().at(i);
        // Every tab starts with the green image, index 1. CHKIMAGES sets the real image later.
        tabs_->APPENDTAB(entry.tab, entry.caption, pages_.at(i), ImageInUse - 1);
        stepDone();
    }
    for (const QString& tab : editorPageTipOrder()) {
        for (const EditorPageEntry& entry : editorPages()) {
            if (entry.tab == tab) {
                tabs_->ADDTIPTEXT(entry.tab, entry.tip);
            }
        }
        // stepDone follows each tab's tips except the last tab's.
        if (tab != editorPageTipOrder().last()) {
            stepDone();
        }
    }
    tabs_->SELECTTAB(editorPages().first().tab);
    selecting_ = false;
    current_ = 1;
    // Only page 1 stays bound to the server; every other page is unbound.
    for (int number = 1; number <= pages_.size(); ++number) {
        if (number != current_ && page(number) != nullptr) {
            page(number)->Unlink();
        }
    }
    LINKCURRENTTAB();
}

QList<fennick::MyDataWindow*> EditorTabPages::ATABS() const {
    QList<fennick::MyDataWindow*> pages;
    for (const QPointer<fennick::MyDataWindow>& page : pages_) {
        pages << page.data();
    }
    return pages;
}

fennick::MyDataWindow* EditorTabPages::page(int number) const {
    return number >= 1 && number <= pages_.size() ? pages_.at(number - 1).data() : nullptr;
}

fennick::MyDataWindow* EditorTabPages::currentPage() const {
    return page(current_);
}

void EditorTabPages::TABSELECT(int tabIndex) {
    // Tab indexes count from 0 and page numbers from 1, so tab 2 is page 3.
    const int number = tabIndex + 1;
    if (fennick::MyDataWindow* old = page(current_)) {
        old->Unlink();
    }
    if (fennick::MyDataWindow* chosen = page(number)) {
        chosen->Use(server_);
        chosen->NOTIFY(EditorPage::RecordChanged);
    }
    current_ = number;
}

void EditorTabPages::selectFirst() {
    const QString first = editorPages().first().tab;
    if (tabs_->currentIndex() == 0) {
        // Already on top: what a selection does is done all the same.
        TABSELECT(0);
    } else {
        tabs_->SELECTTAB(first);
    }
    current_ = 1;
}

void EditorTabPages::UNLINKALLTABS() {
    for (const QPointer<fennick::MyDataWindow>& page : pages_) {
        if (page != nullptr) {
            page->Unlink();
        }
    }
}

void EditorTabPages::LINKCURRENTTAB() {
    if (fennick::MyDataWindow* current = page(current_)) {
        current->Use(server_);
    }
}

void EditorTabPages::notifyCurrent() {
    if (fennick::MyDataWindow* current = page(current_)) {
        current->NOTIFY(EditorPage::RecordChanged);
    }
}

void EditorTabPages::CHKIMAGES() {
    const QList<QWidget*> recorded = tabs_->ATABS();
    for (int number = 1; number <= pages_.size(); ++number) {
        // Notices go to the widget that the tab control records at this position. The image is
        // judged from this object's own page; a null page or one with every control disabled shows
        // red.
        if (auto* shown = qobject_cast<fennick::MyDataWindow*>(recorded.value(number - 1))) {
            shown->NOTIFY(EditorPage::PeriodicCheck);
        }
        fennick::MyDataWindow* own = page(number);
        const int image = own == nullptr || own->ALLCONTROLSDISABLED() ? ImageUnused : ImageInUse;
        // A tab beyond the length of ANAMESYM gets no image.
        if (number <= tabs_->ANAMESYM().size()) {
            SETIMAGE(tabs_->ANAMESYM().at(number - 1), image);
        }
    }
}

void EditorTabPages::SETIMAGE(const QString& tab, int image) {
    tabs_->SETTABIMAGE(tab, image - 1);
}

} // namespace tessarin::editor
