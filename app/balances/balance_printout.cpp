#include "balances/balance_printout.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace tessarin::balances {

void showPrintPreview(const BalanceReport& report, const BalanceTexts& texts, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(texts.balanceName);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(texts.balanceName);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report](QPrinter* target) { printReport(report, *target); });
    // Wide enough for the whole tool bar and tall enough for a page that can
    // be read, as far as the screen allows.
    QSize size = preview.sizeHint();
    if (const auto* bar = preview.findChild<QToolBar*>()) {
        size.setWidth(qMax(size.width(), bar->sizeHint().width() + 24));
    }
    const QRect screen = preview.screen()->availableGeometry();
    size.setHeight(qMax(size.height(), screen.height() * 3 / 4));
    preview.resize(size.boundedTo(screen.size()));
    preview.exec();
}

} // namespace tessarin::balances
