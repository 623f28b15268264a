/*
 * Implements one list page of the balance window. It shows one balance kind's rows through
 * BalanceListModel, and its buttons zoom the CAD program to the selected object, copy, print and
 * add the rows as a worksheet to the owner's workbook. A press on a row records that row's shown
 * id; when the owner is on top with QuickZoom checked, the press zooms at once and the zoom button
 * stays disabled. The line and quantity pages differ only in their kind, and each closes its own
 * table when destroyed.
 */
#include "balances/wdta_fl_bil_table.h"

#include "balances/balance_clipboard_text.h"
#include "balances/balance_list_model.h"
#include "balances/shared/balance_printout.h"
#include "balances/shared/balance_rows.h"
#include "balances/shared/balance_sibling_path.h"
#include "balances/shared/balance_workbook.h"
#include "balances/shared/object_zoom.h"
#include "balances/wdta_fl_bil.h"
#include "fennick/my_list_view.h"
#include "gui/message_service.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QStyle>

#include <algorithm>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::balances {

// owner_ may be null; each use checks it, and without an owner there is no QuickZoom, no worksheet
// and an empty name in reports.
WDTAFLBILTABLE::WDTAFLBILTABLE(WDTAFLBIL* owner, int id, dbGeneralDBServer* server, BalanceRows balance,
                               BalanceKind kind)
    : tessarin::fennick::MyDataWindow(owner, QStringLiteral("wdtaFlBilTable_PX"), id), owner_(owner),
      table_(server), kind_(kind), model_(nullptr) {
    setupUi(this);
    setWindowTitle(QStringLiteral("MyDataWindow Caption"));
    if (server != nullptr)
        Use(server);
    model_ = new BalanceListModel(kind, std::move(balance), this);
    LVBILANZ->setModel(model_);
    // Grid lines, movable headers and full-row selection, as in the other
    // lists of the program.
    tessarin::fennick::applyListViewStyle(LVBILANZ, tessarin::fennick::MyListView::GridLines |
                                                        tessarin::fennick::MyListView::HeaderDragDrop |
                                                        tessarin::fennick::MyListView::FullRowSelect);
    LVBILANZ->header()->setSortIndicatorShown(false);
    buildListViewColumns();
    connect(LVBILANZ, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        LISTVIEWMOUSEBUTTONDOWN(index.isValid() ? index.row() : -1);
    });
    // Qualified because PBEXCEL also names this class's own method. Pages are exported only
    // through the window's PBEXCEL.
    Ui::WDTAFLBILTABLE_PX::PBEXCEL->hide();
    // Sets the zoom button's state before any row has been pressed.
    CHKPBZEIGEN();
}

void WDTAFLBILTABLE::buildListViewColumns() {
    // Wide enough for the field's characters (measured as digits, the widest
    // common glyphs of these lists) and for the column's heading, so neither
    // a code nor "Schlüssel" is cut off.
    const QFontMetrics metrics(LVBILANZ->font());
    for (int column = 0; column < model_->columnCount(); ++column) {
        // For example, a field of 5 characters is measured as seven zeros; the heading's size hint
        // is used instead when it is wider.
        const int forText =
            metrics.horizontalAdvance(QString(model_->columnWidthInChars(column) + 2, QLatin1Char('0')));
        LVBILANZ->setColumnWidth(column, std::max(forText, LVBILANZ->header()->sectionSizeHint(column)));
    }
}

QSize WDTAFLBILTABLE::sizeHint() const {
    QSize hint = tessarin::fennick::MyDataWindow::sizeHint();
    const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
    // The width of all column sections plus both frame edges and a vertical scroll bar, so all
    // columns fit without horizontal scrolling.
    const int list = LVBILANZ->header()->length() + 2 * LVBILANZ->frameWidth() +
                     LVBILANZ->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, LVBILANZ);
    hint.setWidth(qMax(hint.width(), list + margins.left() + margins.right()));
    return hint;
}

void WDTAFLBILTABLE::AUTOSIZE() {
    for (int column = 0; column < model_->columnCount(); ++column)
        LVBILANZ->resizeColumnToContents(column);
}

bool WDTAFLBILTABLE::quickZoomInEffect() const {
    return owner_ != nullptr && owner_->ONTOP() && owner_->QUICKZOOM();
}

void WDTAFLBILTABLE::LISTVIEWMOUSEBUTTONDOWN(int row) {
    // A press outside any row (-1) keeps the last id but still refreshes the button.
    if (row >= 0 && row < model_->rowCount()) {
        selectedId_ = model_->balance().rows.at(row).shownId();
        // This zooms with the untrimmed id, whereas PBZEIGEN trims it first.
        if (quickZoomInEffect())
            zoomToObject(selectedId_);
    }
    CHKPBZEIGEN();
}

void WDTAFLBILTABLE::CHKPBZEIGEN() {
    // Disabled under QuickZoom, since each press already zooms there.
    Ui::WDTAFLBILTABLE_PX::PBZEIGEN->setEnabled(!selectedId_.isEmpty() && !quickZoomInEffect());
}

void WDTAFLBILTABLE::PBZEIGEN() {
    // An id made only of whitespace zooms to nothing.
    if (!selectedId_.trimmed().isEmpty())
        zoomToObject(selectedId_.trimmed());
}

void WDTAFLBILTABLE::PBKOPIEREN(bool showMessage) {
    QApplication::clipboard()->setText(balanceClipboardText(kind_, model_->balance()));
    if (showMessage) {
        const BalanceTexts& texts = balanceTexts(kind_);
        tessarin::gui::MessageService::instance().information(texts.balanceName, texts.copiedConfirmation,
                                                              QMessageBox::Ok, QMessageBox::NoButton, this);
    }
}

BalanceReport WDTAFLBILTABLE::report() const {
    const QString areaPath = owner_ != nullptr ? owner_->DATEINAME() : QString();
    return balanceReport(kind_, model_->balance(), balanceName(areaPath));
}

void WDTAFLBILTABLE::PBDRUCKEN() {
    showPrintPreview(report(), balanceTexts(kind_), this);
}

void WDTAFLBILTABLE::PBEXCEL() {
    // Writes only during the owner's export, while its workbook exists.
    if (owner_ == nullptr || owner_->EXCEL() == nullptr)
        return;
    owner_->EXCEL()->addBalanceSheet(kind_, model_->balance(), balanceTitleName(owner_->DATEINAME()));
}

// Closes the page's own table; the owner's closeTables may close the same table too.
SiblingBalancePage::~SiblingBalancePage() {
    Unlink();
    if (table() != nullptr)
        table()->Close();
}

WDTALINEBILTABLE::WDTALINEBILTABLE(WDTAFLBIL* owner, int id, dbGeneralDBServer* server, BalanceRows balance)
    : SiblingBalancePage(owner, id, server, std::move(balance), BalanceKind::LINIEN) {}

WDTAMENGBILTABLE::WDTAMENGBILTABLE(WDTAFLBIL* owner, int id, dbGeneralDBServer* server, BalanceRows balance)
    : SiblingBalancePage(owner, id, server, std::move(balance), BalanceKind::MENGEN) {}

} // namespace tessarin::balances
