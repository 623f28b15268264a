/*
 * Keeps the items in one item model that a flat details tree and an icon list view both show, one
 * at a time through a stacked layout, with one shared selection. Columns are found by name
 * regardless of case. Each item keeps its image number, so switching views swaps in the matching
 * image. Extended style bits are collected and applied to the details view only.
 */
#include "fennick/my_list_view.h"

#include "fennick/grid_line_delegate.h"

#include <QHeaderView>

namespace tessarin::fennick {

MyListView::MyListView(QWidget* owner)
    : QWidget(owner), model_(new ItemTreeModel(this)), details_(new QTreeView(this)),
      icons_(new QListView(this)), stack_(new QStackedLayout(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    details_->setObjectName(QStringLiteral("qt_listview_details"));
    icons_->setObjectName(QStringLiteral("qt_listview_icons"));
    // Without root decoration or expandable items the tree view behaves as a flat table of rows.
    details_->setRootIsDecorated(false);
    details_->setItemsExpandable(false);
    details_->setUniformRowHeights(true);
    details_->setSelectionBehavior(QAbstractItemView::SelectItems);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    details_->setModel(model_);
    icons_->setModel(model_);
    // Sharing one selection model keeps the selection and current item across a switch of view,
    // and lets currentRowChanged cover both views.
    icons_->setSelectionModel(details_->selectionModel());
    stack_->addWidget(details_);
    stack_->addWidget(icons_);
    // The keys given to the list go to the view it shows.
    setFocusProxy(details_);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& position) { showContextMenu(view, position); });
        connect(view, &QAbstractItemView::activated, this,
                [this](const QModelIndex& index) { emit itemActivated(index.row()); });
    }
    connect(details_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.row()); });
    ViewAs(ReportView);
}

void MyListView::AddColumn(const QString& name, const QString& caption, int widthInChars,
                           Qt::Alignment alignment) {
    // The new column's number is the count before appending.
    const int column = model_->columnCount();
    model_->appendColumn(caption);
    // Vertical centring is added to the header alignment, which AddItem copies into every cell of
    // the column.
    model_->setHeaderData(column, Qt::Horizontal, QVariant::fromValue(alignment | Qt::AlignVCenter),
                          Qt::TextAlignmentRole);
    names_ << name;
    // At least one character wide: 10 characters at an average width of 7 pixels give 70 pixels,
    // and 0 or less gives 7.
    details_->setColumnWidth(column, qMax(1, widthInChars) * fontMetrics().averageCharWidth());
}

// The first name that matches regardless of case wins; no match answers -1.
int MyListView::ColumnIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString MyListView::ColumnCaption(int column) const {
    return model_->headerData(column, Qt::Horizontal).toString();
}

void MyListView::SetColumnCaption(int column, const QString& caption) {
    model_->setHeaderData(column, Qt::Horizontal, caption);
}

void MyListView::SaveCaption() {
    savedCaptions_.clear();
    for (int i = 0; i < model_->columnCount(); ++i) {
        savedCaptions_ << ColumnCaption(i);
    }
}

// Puts back only as many captions as were saved and as columns now exist; columns added since keep
// theirs, and without a prior save nothing changes.
void MyListView::RestoreCaption() {
    for (int i = 0; i < savedCaptions_.size() && i < model_->columnCount(); ++i) {
        SetColumnCaption(i, savedCaptions_.at(i));
    }
}

void MyListView::DeleteAll() {
    model_->clear();
}

int MyListView::AddItem(int imageIndex, const QVariantHash& valuesByColumn) {
    QList<ItemTreeModel::Cell> cells;
    // Each cell takes the value whose key matches the column's name regardless of case; keys
    // naming no column are ignored, and a column without a key stays empty but still gets the
    // header's alignment.
    for (int column = 0; column < model_->columnCount(); ++column) {
        ItemTreeModel::Cell cell;
        for (auto it = valuesByColumn.cbegin(); it != valuesByColumn.cend(); ++it) {
            if (it.key().compare(names_.value(column), Qt::CaseInsensitive) == 0) {
                cell[Qt::DisplayRole] = it.value();
            }
        }
        cell[Qt::TextAlignmentRole] = model_->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        cells << cell;
    }
    // With no columns nothing is appended and the answer is -1.
    if (cells.isEmpty()) {
        return -1;
    }
    // The image's number stays with the item, so that another view finds its
    // image in that view's list.
    cells.first()[Qt::UserRole] = imageIndex;
    // Every view but the large icon view takes the image from the small list, including the report
    // view.
    cells.first()[Qt::DecorationRole] = imageOf(imageIndex, view_);
    return model_->appendRow(cells).row();
}

QString MyListView::ItemText(int row, const QString& column) const {
    const int index = ColumnIndex(column);
    // An unknown column name answers an empty string, as does a row outside the model through its
    // invalid index.
    return index < 0 ? QString() : model_->index(row, index).data().toString();
}

void MyListView::AutoSize() {
    for (int column = 0; column < model_->columnCount(); ++column) {
        details_->resizeColumnToContents(column);
    }
}

// The report view only switches the page. The other three share the icon widget: large is icon
// mode at 32 pixels, small flows left to right and list top to bottom, both at 16.
void MyListView::ViewAs(View view) {
    view_ = view;
    if (view == ReportView) {
        stack_->setCurrentWidget(details_);
        setFocusProxy(details_);
        return;
    }
    icons_->setViewMode(view == LargeIconView ? QListView::IconMode : QListView::ListMode);
    icons_->setFlow(view == SmallIconView || view == LargeIconView ? QListView::LeftToRight
                                                                   : QListView::TopToBottom);
    icons_->setWrapping(true);
    const int side = view == LargeIconView ? 32 : 16;
    icons_->setIconSize(QSize(side, side));
    // The item's own image from the image list of the view.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex item = model_->index(row, 0);
        // The stored number, not the current icon, picks the image, so switching between large and
        // small views swaps every item's image.
        model_->setData(item, imageOf(item.data(Qt::UserRole).toInt(), view), Qt::DecorationRole);
    }
    stack_->setCurrentWidget(icons_);
    // The focus proxy follows the shown view, so focus given to the list lands in the visible one.
    setFocusProxy(icons_);
}

QIcon MyListView::imageOf(int imageIndex, View view) const {
    const QList<QIcon>& images = view == LargeIconView ? largeImages_ : smallImages_;
    // A number outside the list, including a negative one, answers a null icon.
    return imageIndex >= 0 && imageIndex < images.size() ? images.at(imageIndex) : QIcon();
}

// Returns the list itself so calls chain; ADDEXSTYLE(0x01) followed by ADDEXSTYLE(0x30) leaves
// 0x31, that is 49.
MyListView* MyListView::ADDEXSTYLE(std::uint32_t bits) {
    exStyle_ |= bits;
    applyExStyle();
    return this;
}

void applyListViewStyle(QTreeView* view, std::uint32_t bits) {
    view->header()->setSectionsMovable((bits & MyListView::HeaderDragDrop) != 0);
    view->setSelectionBehavior((bits & MyListView::FullRowSelect) != 0 ? QAbstractItemView::SelectRows
                                                                       : QAbstractItemView::SelectItems);
    // A grid line delegate is installed only when the view has none yet, so repeated calls do not
    // stack delegates.
    if ((bits & MyListView::GridLines) != 0 &&
        qobject_cast<GridLineDelegate*>(view->itemDelegate()) == nullptr) {
        view->setItemDelegate(new GridLineDelegate(view));
    }
}

void MyListView::applyExStyle() {
    // Only the details view takes the styles; the icon view is left as it is.
    applyListViewStyle(details_, exStyle_);
}

// The current index lives in the shared selection model, so this covers the icon view too; it
// answers -1 when nothing is current.
int MyListView::CurrentRow() const {
    return details_->currentIndex().row();
}

void MyListView::SetCurrentRow(int row) {
    details_->setCurrentIndex(model_->index(row, 0));
}

void MyListView::showContextMenu(QWidget* view, const QPoint& position) {
    // The menu is held through a QPointer, so once the menu is deleted nothing pops up; the
    // position is mapped through the view that asked to screen coordinates.
    if (contextMenu_ != nullptr) {
        contextMenu_->popup(view->mapToGlobal(position));
    }
}

} // namespace tessarin::fennick
