/*
 * Builds and drives the drawing-choice dialog. The constructor lists the drawing entries of the
 * given folders and fills a list with four columns, one of them hidden. Nine preview controls page
 * over the same entries through the scroll bar. A press on a list row or a click on a preview sets
 * choice_ and marks exactly one frame. A list press moves the scroll bar to that entry's number so
 * the grid starts with it, and a preview click selects the matching list row; the scroll bar value
 * is always the 1-based number of the first entry the grid shows.
 */
#include "editor/styles/wdlg_dwg_choice.h"

#include "editor/styles/block_name.h"
#include "gui/command_dispatch.h"

#include <QDir>
#include <QHeaderView>

namespace tessarin::editor {

namespace {

// Gives the owner the wait pointer while the folders are listed.
class WaitPointer {
public:
    // Remembers whether the owner had its own cursor set, so the destructor can either restore
    // that cursor or unset it and fall back to the parent's.
    explicit WaitPointer(QWidget* owner) : owner_(owner) {
        if (owner_) {
            hadCursor_ = owner_->testAttribute(Qt::WA_SetCursor);
            previous_ = owner_->cursor();
            owner_->setCursor(Qt::WaitCursor);
        }
    }
    ~WaitPointer() {
        if (!owner_)
            return;
        if (hadCursor_)
            owner_->setCursor(previous_);
        else
            owner_->unsetCursor();
    }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

private:
    // A QPointer turns null when the owner is deleted, so the destructor then does nothing instead
    // of touching a dead widget.
    QPointer<QWidget> owner_;
    QCursor previous_;
    bool hadCursor_ = false;
};

// Column keys used both to add items and to read their texts back; the number column gets no
// header text.
const QString nameColumn = QStringLiteral("Name");
const QString numberColumn = QStringLiteral("Nummer");

} // namespace

WDLGDWGCHOICE::WDLGDWGCHOICE(QWidget* owner, const QStringList& folders)
    : fennick::MyDialogWindow(owner, QStringLiteral("WDLGDWGCHOICE"), true) {
    // Lives until the constructor returns, so the wait cursor covers the folder listing and the
    // building of the list.
    WaitPointer wait(owner);
    setupUi(this);
    entries_ = tessarin::editor::listDwgEntries(folders);
    buildListViewColumns();
    buildListViewItems();

    // The range starts at 1 even with no entries, so an empty listing still gives a valid scroll
    // bar; with 20 entries the value runs from 1 to 20, one step per entry, and a page step is
    // nine.
    VSCDWG->setRange(1, qMax(1, int(entries_.size())));
    VSCDWG->setPageStep(PreviewCount);
    VSCDWG->setValue(1);
    connect(VSCDWG, &QScrollBar::valueChanged, this, [this] { showPreview(); });

    const std::array<tessarin::controls::DwgPreviewControl*, PreviewCount> controls{
        OCXDWG1, OCXDWG2, OCXDWG3, OCXDWG4, OCXDWG5, OCXDWG6, OCXDWG7, OCXDWG8, OCXDWG9};
    for (int k = 0; k < PreviewCount; ++k) {
        // Each preview control is wrapped by the DWGCTRL at the same index; its click handler
        // passes the 1-based position k + 1.
        previews_[k].INITAUTOOBJECT(controls[k]);
        previews_[k].ALLOWSCALE(true);
        connect(controls[k], &tessarin::controls::DwgPreviewControl::clicked, this,
                [this, k] { OCXDWGCLICK(k + 1); });
    }
    connect(LVDWG->DetailsView(), &QAbstractItemView::pressed, this,
            [this](const QModelIndex& item) { LISTVIEWMOUSEBUTTONDOWN(item.row()); });
    tessarin::gui::connectButtons(this);

    // The first page is filled before the click on position 1, because OCXDWGCLICK reads the
    // choice from the name that preview shows.
    showPreview();
    OCXDWGCLICK(1);
}

void WDLGDWGCHOICE::buildListViewColumns() {
    LVDWG->AddColumn(nameColumn, QStringLiteral("Name"), 25);
    LVDWG->AddColumn(QStringLiteral("Pfad"), QStringLiteral("Pfad"), 25);
    LVDWG->AddColumn(numberColumn, QString(), 0);
    LVDWG->AddColumn(QStringLiteral("Dummy"), QStringLiteral("Dummy"), 2);
    QTreeView* view = LVDWG->DetailsView();
    // Index 2 is the number column, added third; it stays readable through ItemText while hidden.
    view->setColumnHidden(2, true);
    view->header()->setSectionsClickable(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void WDLGDWGCHOICE::buildListViewItems() {
    LVDWG->DeleteAll();
    for (int i = 0; i < entries_.size(); ++i) {
        const DwgEntry& entry = entries_.at(i);
        LVDWG->AddItem(
            -1,
            {{nameColumn, entry.fileName}, {QStringLiteral("Pfad"), entry.folder}, {numberColumn, i + 1}});
    }
}

QString WDLGDWGCHOICE::DWG() const {
    return tessarin::editor::blockNameOf(choice_);
}

void WDLGDWGCHOICE::PBOK() {
    EndDialog(1);
}

void WDLGDWGCHOICE::PBABBRUCH() {
    // Cleared so that DWG answers an empty name after a cancel.
    choice_.clear();
    EndDialog(2);
}

void WDLGDWGCHOICE::setScrollPosition(int position) {
    VSCDWG->setValue(position);
}

void WDLGDWGCHOICE::showPreview() {
    const int first = VSCDWG->value();
    for (int k = 0; k < PreviewCount; ++k) {
        // A scroll value of 1 shows entries 0 to 8; positions past the last entry are given an
        // empty name.
        const int entry = first + k - 1;
        previews_[k].DWGNAME(entry < entries_.size() ? entries_.at(entry).path() : QString());
    }
}

void WDLGDWGCHOICE::LISTVIEWMOUSEBUTTONDOWN(int row) {
    if (row < 0 || row >= LVDWG->ItemCount())
        return;
    // The grid is about to start at the pressed entry, so that entry's preview sits in position 1.
    showFrameOnly(1);
    choice_ = LVDWG->ItemText(row, nameColumn);
    const int number = LVDWG->ItemText(row, numberColumn).toInt();
    // setValue emits valueChanged only when the value changes, so for an unchanged value the grid
    // is refreshed by hand.
    if (VSCDWG->value() == number)
        showPreview();
    else
        VSCDWG->setValue(number);
}

void WDLGDWGCHOICE::OCXDWGCLICK(int position) {
    if (position < 1 || position > PreviewCount)
        return;
    showFrameOnly(position);
    // A preview click stores the shown path, empty for a blank position, while a list press stores
    // the bare file name.
    choice_ = previews_[position - 1].DWGNAME();
    selectInListView();
}

void WDLGDWGCHOICE::selectInListView() {
    QTreeView* view = LVDWG->DetailsView();
    view->selectionModel()->clear();
    // Takes what follows the last separator; for a bare name lastIndexOf gives -1 and mid(0) keeps
    // the whole name.
    const QString fileName = choice_.mid(choice_.lastIndexOf(QDir::separator()) + 1);
    // An empty choice, as from a blank preview, leaves the list with no selection.
    if (fileName.isEmpty())
        return;
    for (int row = 0; row < LVDWG->ItemCount(); ++row) {
        if (LVDWG->ItemText(row, nameColumn) == fileName) {
            const QModelIndex item = LVDWG->Model()->index(row, 0);
            view->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
            view->scrollTo(item);
            return;
        }
    }
}

QFrame* WDLGDWGCHOICE::frame(int position) const {
    const std::array<QFrame*, PreviewCount> frames{GRB1, GRB2, GRB3, GRB4, GRB5, GRB6, GRB7, GRB8, GRB9};
    // std::array::at throws std::out_of_range for a position outside 1 to 9.
    return frames.at(position - 1);
}

bool WDLGDWGCHOICE::frameShown(int position) const {
    return frame(position)->property("marked").toBool();
}

void WDLGDWGCHOICE::showFrameOnly(int position) {
    for (int k = 1; k <= PreviewCount; ++k) {
        QFrame* each = frame(k);
        const bool marked = k == position;
        // The property is what frameShown reads back.
        each->setProperty("marked", marked);
        // The border is always there, so the previews do not move when the
        // mark goes from one to another.
        each->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; }")
                                .arg(each->objectName(), marked ? palette().highlight().color().name()
                                                                : QStringLiteral("transparent")));
    }
}

} // namespace tessarin::editor
