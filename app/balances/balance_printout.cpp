#include "balances/balance_printout.h"

#include "balances/balance_sibling_path.h"

#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tessarin::balances {

bool reportInstalled(const QString& reportFile) {
    return !existingFilePath(QDir::current().filePath(reportFile)).isEmpty();
}

void showPrintPreview(const BalanceReport& report, const BalanceTexts& texts, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(texts.balanceName);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(texts.balanceName);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report](QPrinter* target) { printReport(report, *target); });
    preview.exec();
}

} // namespace tessarin::balances
