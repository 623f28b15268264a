/*
 * A modal pick dialog with two forms: a list of texts in a QListView, or a database server's
 * records in a QTableView limited to the given columns. Both forms go through buildFrame, which
 * adds OK and Cancel and places the dialog. OK or a double click stores the chosen text or record
 * number and ends with 1; Cancel clears both and ends with 0.
 */
#include "fennick/wdlg_auswahl.h"

#include "fennick/dialog_buttons.h"
#include "gui/window_placement.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::fennick {

wdlgAuswahl::wdlgAuswahl(QWidget* owner, const QString& title, const QStringList& texts)
    : MyDialogWindow(owner, QStringLiteral("wdlgAuswahl"), true), list_(new QListView(this)),
      texts_(new ItemTreeModel(this)) {
    list_->setObjectName(QStringLiteral("LBAUSWAHL"));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A single unnamed column holds one row per text, in the given order.
    texts_->appendColumn(QString());
    for (const QString& text : texts) {
        texts_->appendTexts({text});
    }
    list_->setModel(texts_);
    if (texts_->rowCount() > 0) {
        // The first text starts selected, so OK without a click returns it.
        list_->setCurrentIndex(texts_->index(0, 0));
    }
    connect(list_, &QListView::doubleClicked, this, &wdlgAuswahl::PBOK);
    buildFrame(list_, title);
}

wdlgAuswahl::wdlgAuswahl(QWidget* owner, const QString& title, dbGeneralDBServer* server,
                         const QStringList& columns)
    : MyDialogWindow(owner, QStringLiteral("wdlgAuswahl"), true), table_(new QTableView(this)) {
    table_->setObjectName(QStringLiteral("BRAUSWAHL"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    if (server != nullptr) {
        // The dialog only reads; it does not listen, so a caller that holds
        // the server's notifications back loses nothing.
        model_ = new tessarin::binding::ServerTableModel(server, false, this);
        table_->setModel(model_);
        QHeaderView* header = table_->horizontalHeader();
        // Every column starts hidden; only the named ones are shown, in the order given.
        for (int column = 0; column < model_->columnCount(); ++column) {
            table_->setColumnHidden(column, true);
        }
        int place = 0;
        for (const QString& name : columns) {
            // Field positions are made 0-based here, and a name giving 0 or less is skipped.
            const int column = server->FieldPos(name) - 1;
            if (column < 0) {
                continue;
            }
            table_->setColumnHidden(column, false);
            // Moves go by visual index because earlier moves shift the sections: the first named
            // column goes to place 0, the next to 1.
            header->moveSection(header->visualIndex(column), place++);
        }
        // The rows that the widths are measured on, as many as the view
        // measures.
        while (model_->canFetchMore(QModelIndex()) &&
               model_->rowCount() < header->resizeContentsPrecision()) {
            model_->fetchMore(QModelIndex());
        }
        const int current = model_->rowOf(server->RecNo());
        // A record not found (rowOf below 0) falls back to row 0; the current column is that of
        // the first name in columns.
        table_->setCurrentIndex(model_->index(qMax(current, 0), server->FieldPos(columns.value(0)) - 1));
        // One line per record, each column as wide as its values; room left
        // over goes to the last column.
        table_->setWordWrap(false);
        table_->resizeColumnsToContents();
        header->setStretchLastSection(true);
    }
    connect(table_, &QTableView::doubleClicked, this, &wdlgAuswahl::PBOK);
    buildFrame(table_, title);
}

QSize wdlgAuswahl::sizeHint() const {
    QSize hint = MyDialogWindow::sizeHint();
    if (table_ != nullptr && layout() != nullptr) {
        const QMargins margins = layout()->contentsMargins();
        // The full header length plus both frame edges plus a vertical scroll bar, so every column
        // fits without horizontal scrolling.
        const int columns = table_->horizontalHeader()->length() + 2 * table_->frameWidth() +
                            table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
        hint.setWidth(qMax(hint.width(), columns + margins.left() + margins.right()));
    }
    return hint;
}

void wdlgAuswahl::buildFrame(QWidget* chooser, const QString& title) {
    setWindowTitle(title);
    QDialogButtonBox* buttons = tessarin::fennick::okCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &wdlgAuswahl::PBOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &wdlgAuswahl::PBABBRECHEN);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser);
    layout->addWidget(buttons);
    // The smallest size it ever had, grown to show its columns whole, over
    // the window it is chosen for.
    tessarin::gui::centreOver(this, parentWidget(), QSize(360, 300));
}

void wdlgAuswahl::PBOK() {
    if (list_ != nullptr && list_->currentIndex().isValid()) {
        // Without a valid current item, choice_ keeps whatever it held before.
        choice_ = list_->currentIndex().data().toString();
    }
    if (table_ != nullptr && model_ != nullptr && table_->currentIndex().isValid()) {
        recno_ = model_->recordAt(table_->currentIndex().row());
    }
    EndDialog(1);
}

void wdlgAuswahl::PBABBRECHEN() {
    choice_.clear();
    // Both results are cleared, so a caller reading them after a cancel finds "" and 0.
    recno_ = 0;
    EndDialog(0);
}

} // namespace tessarin::fennick
