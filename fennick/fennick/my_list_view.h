#pragma once
// The list view of the program's windows: columns added by name, items added
// with an image and their values by column name, four views (large icons,
// small icons, list, details), column captions that can be saved and put
// back, widths fitted to the contents, extended styles (grid lines, movable
// column headers, full-row selection) and a context menu. The items live in
// an item model; the details view and the icon views show the same model.
#include "fennick/fennick_export.h"
#include "fennick/item_tree_model.h"

#include <QIcon>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QStringList>
#include <QTreeView>
#include <QVariantHash>
#include <QWidget>

#include <cstdint>

namespace tessarin::fennick {

// Switches the extended list styles `bits` of MyListView (grid lines,
// movable column headers, full-row selection) on for a details view, and
// the others off; for lists that are plain views over a model of their own.
FENNICK_EXPORT void applyListViewStyle(QTreeView* view, std::uint32_t bits);

class FENNICK_EXPORT MyListView : public QWidget {
    Q_OBJECT
public:
    enum View { LargeIconView, SmallIconView, ListView, ReportView };
    // Extended styles, as the balance tables pass them (49 = grid lines,
    // header drag and drop, full-row selection).
    static constexpr std::uint32_t GridLines = 0x01;
    static constexpr std::uint32_t HeaderDragDrop = 0x10;
    static constexpr std::uint32_t FullRowSelect = 0x20;

    explicit MyListView(QWidget* owner = nullptr);

    // Appends a column; the width is in average characters of the font.
    void AddColumn(const QString& name, const QString& caption, int widthInChars = 10,
                   Qt::Alignment alignment = Qt::AlignLeft);
    int ColumnCount() const { return model_->columnCount(); }
    int ColumnIndex(const QString& name) const;
    QString ColumnCaption(int column) const;
    void SetColumnCaption(int column, const QString& caption);
    void SaveCaption();
    void RestoreCaption();

    void DeleteAll();
    // Appends an item; answers its row.
    int AddItem(int imageIndex, const QVariantHash& valuesByColumn);
    int ItemCount() const { return model_->rowCount(); }
    QString ItemText(int row, const QString& column) const;

    void AutoSize();
    void ViewAs(View view);
    View CurrentView() const { return view_; }

    void SetLargeImageList(const QList<QIcon>& icons) { largeImages_ = icons; }
    void SetSmallImageList(const QList<QIcon>& icons) { smallImages_ = icons; }
    void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }
    QMenu* ContextMenu() const { return contextMenu_; }

    // Switches the given extended styles on; styles already on stay on.
    MyListView* ADDEXSTYLE(std::uint32_t bits);
    std::uint32_t ExStyle() const { return exStyle_; }

    int CurrentRow() const;
    void SetCurrentRow(int row);
    ItemTreeModel* Model() const { return model_; }
    QTreeView* DetailsView() const { return details_; }
    QListView* IconView() const { return icons_; }

signals:
    void itemActivated(int row);
    void currentRowChanged(int row);

private:
    void applyExStyle();
    // The image of that number in the image list of the view.
    QIcon imageOf(int imageIndex, View view) const;
    void showContextMenu(QWidget* view, const QPoint& position);

    ItemTreeModel* model_;
    QTreeView* details_;
    QListView* icons_;
    QStackedLayout* stack_;
    QStringList names_;
    QStringList savedCaptions_;
    QList<QIcon> largeImages_;
    QList<QIcon> smallImages_;
    QPointer<QMenu> contextMenu_;
    View view_ = ReportView;
    std::uint32_t exStyle_ = 0;
};

} // namespace tessarin::fennick
