#include "balances/shared/balance_printout.h"

#include "tables/status_bar_text.h"

#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace tessarin::balances {

QString printJobName(const BalanceTexts& texts) {
    return texts.balanceName + QStringLiteral(".prn");
}

QString printingStatus(const BalanceTexts& texts) {
    return QStringLiteral("Drucke ") + texts.balanceName + QStringLiteral("...");
}

bool printBalance(const BalanceReport& report, const BalanceTexts& texts, QPrinter& printer) {
    // A preview draws into pictures; a printer and a PDF file draw as PDF.
    const QPaintEngine* engine = printer.paintEngine();
    const bool toPaper = engine != nullptr && engine->type() == QPaintEngine::Pdf;
    if (toPaper) {
        tables::showStatusBarText(printingStatus(texts));
    }
    const bool printed = printReport(report, printer);
    if (toPaper) {
        tables::showStatusBarText(QString());
    }
    return printed;
}

void showPrintPreview(const BalanceReport& report, const BalanceTexts& texts, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(printJobName(texts));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(texts.balanceName);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report, &texts](QPrinter* target) { printBalance(report, texts, *target); });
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
