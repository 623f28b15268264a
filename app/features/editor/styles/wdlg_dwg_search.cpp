/*
 * Implements the support-path drawing search. The constructor asks the CAD link for the support
 * path, splits it at ';' into the folder list and fills the drawing list for the first folder.
 * Marking a folder refills the drawing list, and marking either list stores the marked drawing and
 * redraws the preview from folder plus name. A double click in the drawing list confirms like OK,
 * which stores the marked name without its ".DWG" ending.
 */
#include "editor/styles/wdlg_dwg_search.h"

#include "cadlink/cad_calls.h"
#include "fennick/str_arr.h"
#include "gui/command_dispatch.h"
#include "utility/my_dir.h"
#include "utility/outside_programs.h"

#include <QFileInfo>

using tessarin::cadlink::ACADGETPROPERTY;
using tessarin::cadlink::CadProperty;

namespace tessarin::editor {

namespace {

// The display text of the current index; with no current index this is an empty text.
QString markedText(const QListView* list) {
    return list->currentIndex().data().toString();
}

// On an empty model, index(0, 0) is invalid and the list is left with no current line.
void markFirst(QListView* list) {
    list->setCurrentIndex(list->model()->index(0, 0));
}

} // namespace

WDLGDWGSEARCH::WDLGDWGSEARCH(QWidget* owner, const QString& caption)
    : fennick::MyDialogWindow(owner, QStringLiteral("WDLGDWGSEARCH"), true) {
    setupUi(this);
    setWindowTitle(caption);
    preview_.INITAUTOOBJECT(OCXPREVIEW);
    // Made after the views, so that the views go first.
    folders_ = new QStringListModel(this);
    drawings_ = new QStringListModel(this);
    LSTSUPPORT->setModel(folders_);
    LSTDWG->setModel(drawings_);

    // Asked through the CAD link, which knows where each release keeps it.
    const QVariant supportPath = ACADGETPROPERTY(CadProperty::SUPPORTPATH);
    // An answer that is not a string, as when the property cannot be read, is split as an empty
    // path.
    const QStringList folders =
        fennick::StrArr(supportPath.typeId() == QMetaType::QString ? supportPath.toString() : QString(), ";")
            .AStrings();
    // The test of the first element also catches a split that yields a single empty part.
    if (!folders.isEmpty() && !folders.first().isEmpty()) {
        folders_->setStringList(folders);
        markFirst(LSTSUPPORT);
        showDrawings(folders.first());
    } else {
        // Qualified because this class declares its own PBOK method, which hides the button member
        // of the UI base.
        Ui::WDLGDWGSEARCH_PX::PBOK->setEnabled(false);
    }
    // With no folder both marked texts are empty, so the path is just "/", which is not a file.
    SHOWPREVIEW(markedFolder() + u'/' + markedDrawing());

    connect(LSTSUPPORT->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { LISTBOXSELECT(LSTSUPPORT); });
    connect(LSTDWG->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { LISTBOXSELECT(LSTDWG); });
    connect(LSTSUPPORT, &QListView::doubleClicked, this, [this] { LISTBOXCLICK(LSTSUPPORT); });
    connect(LSTDWG, &QListView::doubleClicked, this, [this] { LISTBOXCLICK(LSTDWG); });
    tessarin::gui::connectButtons(this);
    utility::FreeMemory();
}

QStringList WDLGDWGSEARCH::FILLDWG(const QString& folder) const {
    QStringList names;
    for (const utility::MyDirEntry& entry : utility::MyDir(folder + QStringLiteral("/*.DWG")))
        names << entry.name;
    return names;
}

void WDLGDWGSEARCH::showDrawings(const QString& folder) {
    QStringList names = FILLDWG(folder);
    // The list shows its lines in its own order.
    names.sort(Qt::CaseInsensitive);
    drawings_->setStringList(names);
    markFirst(LSTDWG);
}

void WDLGDWGSEARCH::SHOWPREVIEW(const QString& path) {
    preview_.ALLOWSCALE(true);
    preview_.DWGNAME(QFileInfo(path).isFile() ? path : QString());
    LSTDWG->setFocus();
}

QString WDLGDWGSEARCH::markedFolder() const {
    return markedText(LSTSUPPORT);
}

QString WDLGDWGSEARCH::markedDrawing() const {
    return markedText(LSTDWG);
}

void WDLGDWGSEARCH::LISTBOXSELECT(const QListView* list) {
    if (list == LSTSUPPORT) {
        // Blocked so that refilling and marking the first drawing does not run LISTBOXSELECT again
        // for LSTDWG; the two lines after this block cover the new first drawing.
        const QSignalBlocker quiet(LSTDWG->selectionModel());
        showDrawings(markedFolder());
    }
    fileName_ = markedDrawing();
    SHOWPREVIEW(markedFolder() + u'/' + markedDrawing());
}

void WDLGDWGSEARCH::LISTBOXCLICK(const QListView* list) {
    if (list == LSTDWG)
        PBOK();
}

void WDLGDWGSEARCH::PBOK() {
    fileName_ = markedDrawing().trimmed();
    // Only a final ".DWG" in any letter case is removed: "Raute.dwg" becomes "Raute".
    if (fileName_.right(4).toUpper() == QLatin1String(".DWG"))
        fileName_.chop(4);
    EndDialog(1);
}

void WDLGDWGSEARCH::PBABBRUCH() {
    fileName_.clear();
    EndDialog(2);
}

} // namespace tessarin::editor
