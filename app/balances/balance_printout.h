#pragma once
// The printout of a balance page: offered only where the installation holds
// the balance's report file in the working folder, shown in a print preview
// from which the user prints to any printer or to a PDF file.
#include "balances/balance_kind.h"
#include "balances/balance_report.h"

#include <QString>

class QWidget;

namespace tessarin::balances {

// Whether the report file lies in the working folder (any case).
bool reportInstalled(const QString& reportFile);

// The print preview of the report, modal over `parent`.
void showPrintPreview(const BalanceReport& report, const BalanceTexts& texts, QWidget* parent);

} // namespace tessarin::balances
