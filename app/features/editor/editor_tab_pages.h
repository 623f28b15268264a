#pragma once
// The designation editor's side of the tab-page protocol: creates the eleven
// pages by class name and appends them to the tab control with their captions
// and tool tips, keeps exactly the page on top bound to the catalogue server,
// notifies pages of record changes and of the periodic check, and shows each
// page's tab red when the page has no enabled control, green otherwise.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "fennick/my_tab_control.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT EditorTabPages : public QObject {
    Q_OBJECT
public:
    // Image numbers of the tab images.
    static constexpr int ImageUnused = 1;
    static constexpr int ImageInUse = 2;

    EditorTabPages(fennick::MYTABCONTROL* tabs, harrowin::dbGeneralDBServer* server,
                   QObject* parent = nullptr);

    // Creates the pages with `editor` as owner; `stepDone` hears each step
    // (a page created, a tab appended, a tip added).
    void create(QWidget* editor, const std::function<void()>& stepDone);
    // The pages in tab order (ATABS).
    QList<fennick::MyDataWindow*> ATABS() const;
    int currentNumber() const { return current_; }
    fennick::MyDataWindow* currentPage() const;

    // The user selected a tab: the old page is unbound, the new one bound
    // and notified with code 3.
    void TABSELECT(int tabIndex);
    // The tab `ART` is selected and made current as a user's selection would.
    void selectFirst();
    void UNLINKALLTABS();
    void LINKCURRENTTAB();
    // The bound page hears code 3.
    void notifyCurrent();
    // Every page hears code 9999, then its tab shows whether it is in use.
    void CHKIMAGES();
    void SETIMAGE(const QString& tab, int image);

private:
    fennick::MyDataWindow* page(int number) const;

    QPointer<fennick::MYTABCONTROL> tabs_;
    QPointer<harrowin::dbGeneralDBServer> server_;
    QList<QPointer<fennick::MyDataWindow>> pages_;
    int current_ = 1;
    bool selecting_ = false;
};

} // namespace tessarin::editor
